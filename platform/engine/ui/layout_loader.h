#pragma once
// Screen layouts and object templates are data: JSON trees of objects with a name,
// an optional rect, components with their settings and children. Loading one builds
// the objects (their components wake once the whole tree and its references are in
// place). A component's fields that name other objects of the layout ("set in the
// screen layout") are bound by the object's path or name when the tree is built.
//
//   {"name": "LoginMenu", "rect": "stretch",
//    "components": [{"type": "CanvasGroup"}, {"type": "LoginPage", "_login": "Panel/Login"}],
//    "children": [{"template": "PrimaryButton", "name": "Login", "label": "Log in"}]}
//
// A node may also name a template ("template": "PrimaryButton") whose tree it becomes,
// set its first label ("label", or "key" for a localisation key) and the labels of
// named objects of its tree ("texts": {"Placeholder": "User name"}).
//
// Files live in the content folder: ui/<name>.json for screens, ui/templates/<name>.json
// for templates. Bad data is reported with its place and loads nothing.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/ui_types.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

using Json = nlohmann::json;

class LayoutBinder {
 public:
  explicit LayoutBinder(std::string source) : source_(std::move(source)) {}

  // Binds `field` to the component T (or the object itself) at the path in props[key].
  template <class T>
  void Bind(const Json& props, std::string_view key, Ref<T>& field);
  template <class T>
  void BindList(const Json& props, std::string_view key, std::vector<Ref<T>>& field);
  // Runs after every reference of the tree is bound, before anything wakes.
  void Later(std::function<void()> step) { later_.push_back(std::move(step)); }

  // The object at `path` (or with that name) nearest to `scope`: in its subtree, then
  // in its parents' subtrees up to the layout's root.
  GameObject* Find(std::string_view path, GameObject* scope = nullptr) const;
  const std::string& Source() const { return source_; }
  // The object whose components are being set up.
  GameObject* Current() const { return current_; }

 private:
  friend GameObject* BuildLayout(const Json&, GameObject*, Runtime&, std::string_view);
  void Finish(GameObject* root);
  friend void SetCurrent(LayoutBinder&, GameObject*);
  template <class T>
  T* Lookup(std::string_view path, std::string_view key, GameObject* scope) const;

  std::string source_;
  GameObject* root_ = nullptr;
  GameObject* current_ = nullptr;
  std::vector<std::function<void()>> binds_;
  std::vector<std::function<void()>> later_;
};

// Adds and sets up one component from its JSON settings.
using ComponentFactory = std::function<void(GameObject&, const Json& props, LayoutBinder&)>;
void RegisterComponentType(std::string type, ComponentFactory factory);
bool IsComponentTypeRegistered(std::string_view type);

// The tree described by `layout` under `parent` (null: the active scene's root).
GameObject* BuildLayout(const Json& layout, GameObject* parent, Runtime& runtime,
                        std::string_view source = "layout");
GameObject* LoadLayoutFile(const std::filesystem::path& file, GameObject* parent, Runtime& runtime);
GameObject* LoadScreen(std::string_view name, GameObject* parent, Runtime& runtime);
GameObject* InstantiateTemplate(std::string_view name, GameObject* parent, Runtime& runtime);

// The content folder: $DF_CONTENT_DIR, else "content" under the working directory.
std::filesystem::path ContentDir();

// Readers of setting values, shared by the component factories.
Vec2 ReadVec2(const Json& value, Vec2 fallback);
Color ReadColor(const Json& value, Color fallback);
template <class T>
T Read(const Json& props, std::string_view key, T fallback) {
  auto it = props.find(key);
  if (it == props.end() || it->is_null()) return fallback;
  try {
    return it->template get<T>();
  } catch (const Json::exception&) {
    return fallback;
  }
}

// The text shown for a localisation key; the language manager installs the lookup.
using Localizer = std::function<std::string(std::string_view key)>;
void SetLocalizer(Localizer localizer);
std::string Localize(std::string_view key);

void LogLayoutError(const std::string& source, const std::string& message);

template <class T>
T* LayoutBinder::Lookup(std::string_view path, std::string_view key, GameObject* scope) const {
  GameObject* o = Find(path, scope);
  if (!o) {
    LogLayoutError(source_, "no object \"" + std::string(path) + "\" for " + std::string(key));
    return nullptr;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    return o;
  } else {
    T* c = o->GetComponent<T>();
    if (!c) LogLayoutError(source_, "object \"" + std::string(path) + "\" lacks the component for " + std::string(key));
    return c;
  }
}

template <class T>
void LayoutBinder::Bind(const Json& props, std::string_view key, Ref<T>& field) {
  auto it = props.find(key);
  if (it == props.end() || !it->is_string()) return;
  std::string path = it->template get<std::string>();
  binds_.push_back([this, path, key = std::string(key), &field, scope = current_] {
    field = Lookup<T>(path, key, scope);
  });
}

template <class T>
void LayoutBinder::BindList(const Json& props, std::string_view key, std::vector<Ref<T>>& field) {
  auto it = props.find(key);
  if (it == props.end() || !it->is_array()) return;
  std::vector<std::string> paths;
  for (const auto& p : *it)
    if (p.is_string()) paths.push_back(p.template get<std::string>());
  binds_.push_back([this, paths, key = std::string(key), &field, scope = current_] {
    field.clear();
    for (const auto& p : paths)
      if (T* t = Lookup<T>(p, key, scope)) field.emplace_back(t);
  });
}

}  // namespace engine::ui
