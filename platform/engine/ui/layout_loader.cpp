#include "platform/engine/ui/layout_loader.h"

#include <cstdlib>
#include <fstream>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/builtin_components.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"

namespace engine::ui {
namespace {

std::map<std::string, ComponentFactory, std::less<>>& Registry() {
  static std::map<std::string, ComponentFactory, std::less<>> registry;
  return registry;
}

Localizer& CurrentLocalizer() {
  static Localizer localizer;
  return localizer;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    LogLayoutError(file.string(), "cannot be read");
    return std::nullopt;
  }
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    LogLayoutError(file.string(), std::string("is not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

GameObject* FindUnder(GameObject* scope, std::string_view path) {
  if (path == "." || path == scope->Name()) return scope;
  if (GameObject* o = scope->Find(path)) return o;
  // A bare name anywhere in the subtree, depth first.
  std::vector<GameObject*> stack{scope};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->Name() == path) return o;
    auto children = o->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void ApplyRect(GameObject& o, const Json& rect, const std::string& source) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) rt = o.AddComponent<RectTransform>();
  if (rect.is_string()) {
    if (rect.get<std::string>() == "stretch")
      rt->Stretch();
    else
      LogLayoutError(source, "unknown rect form \"" + rect.get<std::string>() + "\" on " + o.Name());
    return;
  }
  if (!rect.is_object()) return;
  RectGeometry& s = rt->geometry;
  s.anchorMin = ReadVec2(rect.value("anchorMin", Json()), s.anchorMin);
  s.anchorMax = ReadVec2(rect.value("anchorMax", Json()), s.anchorMax);
  if (rect.contains("anchor")) s.anchorMin = s.anchorMax = ReadVec2(rect["anchor"], s.anchorMin);
  s.pivot = ReadVec2(rect.value("pivot", Json()), s.pivot);
  s.anchoredPosition = ReadVec2(rect.value("position", Json()), s.anchoredPosition);
  s.sizeDelta = ReadVec2(rect.value("size", Json()), s.sizeDelta);
  s.scale = ReadVec2(rect.value("scale", Json()), s.scale);
  if (auto r = rect.find("rotation"); r != rect.end() && r->is_number()) s.rotation = r->get<float>();
}

GameObject* Build(const Json& node, GameObject* parent, Runtime& runtime, LayoutBinder& binder,
                  const std::string& source, int depth);

void Fill(GameObject& o, const Json& node, Runtime& runtime, LayoutBinder& binder,
          const std::string& source, int depth) {
  if (node.contains("rect")) ApplyRect(o, node["rect"], source);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const Json& props : *it) {
      std::string type = props.value("type", "");
      auto factory = Registry().find(type);
      if (factory == Registry().end()) {
        LogLayoutError(source, "unknown component type \"" + type + "\" on " + o.Name());
        continue;
      }
      SetCurrent(binder, &o);
      factory->second(o, props, binder);
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) Build(child, &o, runtime, binder, source, depth + 1);
  // "label" or "key" sets the first label of the object's tree (a template's caption).
  if (node.contains("label") || node.contains("key")) {
    if (Text* t = o.GetComponentInChildren<Text>(true))
      t->SetText(node.contains("key") ? Localize(node.value("key", "")) : node.value("label", ""));
  }
  // "texts": {"Placeholder": "User name"} sets the labels of named objects of the tree.
  if (auto it = node.find("texts"); it != node.end() && it->is_object()) {
    for (const auto& [name, text] : it->items()) {
      GameObject* target = FindUnder(&o, name);
      Text* label = target ? target->GetComponent<Text>() : nullptr;
      if (!label || !text.is_string()) {
        LogLayoutError(source, "no label \"" + name + "\" under " + o.Name());
        continue;
      }
      label->SetText(text.get<std::string>());
    }
  }
  if (node.contains("active")) o.SetActive(node.value("active", true));
}

GameObject* Build(const Json& node, GameObject* parent, Runtime& runtime, LayoutBinder& binder,
                  const std::string& source, int depth) {
  if (!node.is_object()) {
    LogLayoutError(source, "an object entry is not a JSON object");
    return nullptr;
  }
  if (depth > 64) {
    LogLayoutError(source, "objects nested deeper than 64 levels (a template that includes itself?)");
    return nullptr;
  }
  GameObject* o = nullptr;
  if (auto t = node.find("template"); t != node.end() && t->is_string()) {
    std::string name = t->get<std::string>();
    auto tree = ReadJsonFile(ContentDir() / "ui" / "templates" / (name + ".json"));
    if (!tree) return nullptr;
    o = Build(*tree, parent, runtime, binder, source, depth + 1);
    if (!o) return nullptr;
  } else {
    o = runtime.CreateObject(node.value("name", "Object"), parent);
  }
  if (node.contains("name")) o->SetName(node.value("name", o->Name()));
  Fill(*o, node, runtime, binder, source, depth);
  return o;
}

}  // namespace

void LogLayoutError(const std::string& source, const std::string& message) {
  dflog::Error("layout " + source + ": " + message);
}

void SetCurrent(LayoutBinder& binder, GameObject* object) { binder.current_ = object; }

GameObject* LayoutBinder::Find(std::string_view path, GameObject* scope) const {
  if (!root_) return nullptr;
  for (GameObject* s = scope ? scope : root_; s; s = s->Parent()) {
    if (GameObject* o = FindUnder(s, path)) return o;
    if (s == root_) break;
  }
  return nullptr;
}

void LayoutBinder::Finish(GameObject* root) {
  root_ = root;
  for (auto& bind : binds_) bind();
  for (auto& step : later_) step();
}

void RegisterComponentType(std::string type, ComponentFactory factory) {
  Registry()[std::move(type)] = std::move(factory);
}

bool IsComponentTypeRegistered(std::string_view type) {
  RegisterBuiltinComponents();
  return Registry().find(type) != Registry().end();
}

GameObject* BuildLayout(const Json& layout, GameObject* parent, Runtime& runtime, std::string_view source) {
  RegisterBuiltinComponents();
  LayoutBinder binder{std::string(source)};
  GameObject* root = nullptr;
  {
    Runtime::BuildScope scope(runtime);
    root = Build(layout, parent, runtime, binder, binder.Source(), 0);
    if (root) binder.Finish(root);
  }
  return root;
}

GameObject* LoadLayoutFile(const std::filesystem::path& file, GameObject* parent, Runtime& runtime) {
  auto layout = ReadJsonFile(file);
  return layout ? BuildLayout(*layout, parent, runtime, file.filename().string()) : nullptr;
}

GameObject* LoadScreen(std::string_view name, GameObject* parent, Runtime& runtime) {
  return LoadLayoutFile(ContentDir() / "ui" / (std::string(name) + ".json"), parent, runtime);
}

GameObject* InstantiateTemplate(std::string_view name, GameObject* parent, Runtime& runtime) {
  return LoadLayoutFile(ContentDir() / "ui" / "templates" / (std::string(name) + ".json"), parent, runtime);
}

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("DF_CONTENT_DIR"); dir && *dir) return dir;
  return "content";
}

Vec2 ReadVec2(const Json& value, Vec2 fallback) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return fallback;
  return {value[0].get<float>(), value[1].get<float>()};
}

Color ReadColor(const Json& value, Color fallback) {
  if (value.is_string()) return ParseColor(value.get<std::string>()).value_or(fallback);
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Color c{};
    float* ch[] = {&c.r, &c.g, &c.b, &c.a};
    c.a = 1;
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return fallback;
      *ch[i] = value[i].get<float>();
    }
    return c;
  }
  return fallback;
}

void SetLocalizer(Localizer localizer) { CurrentLocalizer() = std::move(localizer); }

std::string Localize(std::string_view key) {
  const Localizer& l = CurrentLocalizer();
  return l ? l(key) : std::string(key);
}

}  // namespace engine::ui
