/*
 * Turns JSON layout files into trees of game objects. A load parses the file, checks its tree with
 * LayoutCheck, builds the objects depth first and then lets the LayoutBinder run its deferred
 * steps, which can look objects up in the finished tree. A node that names a template gets that
 * template built first and its own settings laid over it. Missing templates, unknown component
 * types and missing labels are logged and left out, while malformed values and exceptions from
 * component factories refuse the layout. The component registry, the localizer and the cache of
 * parsed templates are shared by the whole process.
 */
#include "platform/engine/ui/layout_loader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/engine/data_paths.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/builtin_components.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/orientation_variant.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"

namespace engine::ui {
namespace {

// Gives up the layout being built; BuildLayout catches it, logs the reason and returns null.
struct LayoutRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::map<std::string, ComponentFactory, std::less<>>& Registry() {
  // Built on first use, so types can be registered during static initialisation of other sources.
  // The transparent std::less<> allows lookup by string_view without making a string.
  static std::map<std::string, ComponentFactory, std::less<>> registry;
  return registry;
}

Localizer& CurrentLocalizer() {
  // Starts out empty, which Localize checks for before calling it.
  static Localizer localizer;
  return localizer;
}

// Read whole, then parsed from memory: parsing from the stream a character at a time costs
// several times as much.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogLayoutError(file.string(), "cannot be read");
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    LogLayoutError(file.string(), std::string("is not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

// A template is read for each object built from it (a page of twenty fields reads its field
// twenty times): each file is parsed once and kept while its time and size stay as they were.
std::optional<Json> ReadTemplateFile(const std::filesystem::path& file) {
  struct Kept {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    Json tree;
  };
  static std::mutex mutex;
  static std::map<std::string, Kept> kept;
  std::error_code timeError, sizeError;
  // The stamp is taken before the file is read: if the file changes in between, the kept entry has
  // the older stamp and the next call reads it again.
  const auto time = std::filesystem::last_write_time(file, timeError);
  const auto size = std::filesystem::file_size(file, sizeError);
  if (timeError || sizeError) return ReadJsonFile(file);  // reported there
  // Held while the file is parsed too, so two threads asking for the same template do not both
  // parse it.
  const std::lock_guard<std::mutex> lock(mutex);
  const std::string key = file.string();
  // The tree is returned as a copy, so the kept one is unaffected by what a caller does with it.
  if (auto it = kept.find(key); it != kept.end() && it->second.time == time && it->second.size == size)
    return it->second.tree;
  auto tree = ReadJsonFile(file);
  if (!tree) {
    // Drops the entry of an earlier, readable state of the file, as it no longer matches what is
    // on disk.
    kept.erase(key);
    return std::nullopt;
  }
  kept[key] = Kept{time, size, *tree};
  return tree;
}

GameObject* FindUnder(GameObject* scope, std::string_view path) {
  // The scope itself is tried first, so its own name wins over a descendant of the same name.
  if (path == "." || path == scope->Name()) return scope;
  if (GameObject* o = scope->Find(path)) return o;
  // A bare name anywhere in the subtree, depth first.
  std::vector<GameObject*> stack{scope};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->Name() == path) return o;
    auto children = o->Children();
    // Pushed in reverse so that the first child is popped first: if children A and B each hold a
    // "Label", the one under A is found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// Sets the fields `rect` names on `s`; false for an unknown named form.
bool ReadRect(RectGeometry& s, const Json& rect) {
  if (rect.is_string()) {
    if (rect.get<std::string>() != "stretch") return false;
    // Anchors on opposite corners with no extra size make the rect fill its parent. Pivot, scale
    // and rotation keep their values.
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.anchoredPosition = {0, 0};
    s.sizeDelta = {0, 0};
    return true;
  }
  if (!rect.is_object()) return true;
  // The present value serves as the fallback, so a rect changes only what it names. A node can
  // thus move a template's object and leave its size alone.
  s.anchorMin = ReadVec2(rect.value("anchorMin", Json()), s.anchorMin);
  s.anchorMax = ReadVec2(rect.value("anchorMax", Json()), s.anchorMax);
  // Read after anchorMin and anchorMax, so "anchor" wins when they are given together, and sets
  // both to the same point.
  if (rect.contains("anchor")) s.anchorMin = s.anchorMax = ReadVec2(rect["anchor"], s.anchorMin);
  s.pivot = ReadVec2(rect.value("pivot", Json()), s.pivot);
  s.anchoredPosition = ReadVec2(rect.value("position", Json()), s.anchoredPosition);
  s.sizeDelta = ReadVec2(rect.value("size", Json()), s.sizeDelta);
  s.scale = ReadVec2(rect.value("scale", Json()), s.scale);
  if (auto r = rect.find("rotation"); r != rect.end() && r->is_number()) s.rotation = r->get<float>();
  return true;
}

RectTransform& RectOf(GameObject& o) {
  auto* rt = o.GetComponent<RectTransform>();
  return rt ? *rt : *o.AddComponent<RectTransform>();
}

void ApplyRect(GameObject& o, const Json& rect, const std::string& source) {
  RectTransform& rt = RectOf(o);
  // ReadRect returns false only for a string, so taking the rect as text for the message cannot
  // throw.
  if (!ReadRect(rt.geometry, rect))
    LogLayoutError(source, "unknown rect form \"" + rect.get<std::string>() + "\" on " + o.Name());
}

// The object's portrait form beside the landscape one it was built with; a portrait
// screen gets it at once.
void AddPortraitForm(GameObject& o, const Json& form, const std::string& source) {
  auto* variant = o.AddComponent<OrientationVariant>();
  if (auto it = form.find("rect"); it != form.end()) {
    RectTransform& rt = RectOf(o);
    variant->landscape.rect = rt.geometry;
    // The portrait rect starts from the landscape one, so the form has to name only what differs,
    // for example just "position".
    RectGeometry turned = rt.geometry;
    if (!ReadRect(turned, *it))
      LogLayoutError(source, "unknown rect form \"" + it->get<std::string>() + "\" on " + o.Name());
    variant->portrait.rect = turned;
  }
  if (auto it = form.find("active"); it != form.end()) {
    // Taken from the object as it stands, so whatever sets the landscape state must have run
    // before this.
    variant->landscape.active = o.ActiveSelf();
    variant->portrait.active = it->get<bool>();
  }
  if (auto it = form.find("fontSize"); it != form.end()) {
    if (Text* text = o.GetComponent<Text>()) {
      variant->landscape.fontSize = text->fontSize;
      variant->portrait.fontSize = it->get<float>();
    } else {
      LogLayoutError(source, "a portrait font size on " + o.Name() + ", which has no label");
    }
  }
  if (Canvas::Portrait()) variant->Apply(true);
}

// --- Checking a layout before anything is built from it ---

constexpr int kMaxDepth = 64;
// Bounds of rect values: beyond them a single object would cost whole frames to draw.
constexpr double kMaxExtent = 8192, kMaxScale = 16, kMaxAnchor = 4;

std::string KindOf(const Json& v) {
  // Numbers are quoted with their value, since that is often the mistake: 7 gives "number 7",
  // while a list gives just "array".
  if (v.is_number()) return "number " + v.dump();
  if (v.is_string()) return "text";
  return v.type_name();
}

// The first bad value of a layout tree, as "<path>: <what is wrong>"; the path
// is a JSON pointer into the file ("/children/0/name").
class LayoutCheck {
 public:
  // Walks the tree depth first and stops at the first fault, adding one path segment to `at` for
  // each step down. For a template the starting depth is that of the node using it, so nesting is
  // counted across files.
  std::optional<std::string> Node(const Json& node, const std::string& at, int depth) {
    if (depth > kMaxDepth) return Fail(at, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!node.is_object()) return Fail(at, "expected an object, got " + KindOf(node));
    for (const char* key : {"name", "template", "label", "key"})
      if (auto e = Text(node, key, at)) return e;
    if (auto it = node.find("active"); it != node.end() && !it->is_boolean())
      return Fail(at + "/active", "expected true or false, got " + KindOf(*it));
    if (auto it = node.find("rect"); it != node.end())
      if (auto e = Rect(*it, at + "/rect")) return e;
    if (auto it = node.find("portrait"); it != node.end())
      if (auto e = Portrait(*it, at + "/portrait")) return e;
    for (const std::string field : {"texts", "keys"}) {
      auto it = node.find(field);
      if (it == node.end()) continue;
      if (!it->is_object()) return Fail(at + "/" + field, "expected an object, got " + KindOf(*it));
      for (const auto& [name, text] : it->items())
        if (!text.is_string()) return Fail(at + "/" + field + "/" + name, "expected text, got " + KindOf(text));
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) return Fail(at + "/components", "expected a list, got " + KindOf(*it));
      // Only the type name is checked here. The other settings are left to the component's
      // factory, whose exceptions Fill turns into a refusal.
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        const std::string here = at + "/components/" + std::to_string(i);
        if (!c.is_object()) return Fail(here, "expected an object, got " + KindOf(c));
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
          return Fail(here + "/type", "expected a component type name, got " + (type == c.end() ? "nothing" : KindOf(*type)));
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) return Fail(at + "/children", "expected a list, got " + KindOf(*it));
      for (std::size_t i = 0; i < it->size(); ++i)
        if (auto e = Node((*it)[i], at + "/children/" + std::to_string(i), depth + 1)) return e;
    }
    return std::nullopt;
  }

 private:
  static std::optional<std::string> Fail(const std::string& at, const std::string& what) {
    // The root of a file has an empty path, which is written as "/" in the message.
    return (at.empty() ? std::string("/") : at) + ": " + what;
  }
  static std::optional<std::string> Text(const Json& node, const char* key, const std::string& at) {
    auto it = node.find(key);
    if (it == node.end() || it->is_string()) return std::nullopt;
    return Fail(at + "/" + key, "expected text, got " + KindOf(*it));
  }
  static std::optional<std::string> Pair(const Json& rect, const char* key, const std::string& at, double bound) {
    auto it = rect.find(key);
    // Null counts as absent, in line with ReadVec2, which falls back to the present value for it.
    if (it == rect.end() || it->is_null()) return std::nullopt;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return Fail(at + "/" + key, "expected two numbers, got " + KindOf(*it));
    for (const Json& v : *it) {
      const double d = v.get<double>();
      // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
      // The bounds themselves are allowed: a scale of 16 passes, 16.5 does not.
      if (!(d >= -bound && d <= bound))
        return Fail(at + "/" + key, "value " + v.dump() + " is outside -" + Json(bound).dump() + ".." + Json(bound).dump());
    }
    return std::nullopt;
  }
  static std::optional<std::string> Portrait(const Json& form, const std::string& at) {
    if (!form.is_object()) return Fail(at, "expected an object, got " + KindOf(form));
    for (const auto& [key, value] : form.items()) {
      if (key == "rect") {
        if (auto e = Rect(value, at + "/rect")) return e;
      } else if (key == "active") {
        if (!value.is_boolean()) return Fail(at + "/active", "expected true or false, got " + KindOf(value));
      } else if (key == "fontSize") {
        if (!value.is_number() || !(value.get<double>() > 0 && value.get<double>() <= kMaxExtent))
          return Fail(at + "/fontSize", "expected a size above 0, got " + KindOf(value));
      } else {
        // Stricter than an ordinary node, where keys the check does not know are passed over.
        return Fail(at + "/" + key, "a portrait form sets rect, active or fontSize only");
      }
    }
    return std::nullopt;
  }
  static std::optional<std::string> Rect(const Json& rect, const std::string& at) {
    if (rect.is_string()) return std::nullopt;  // a named form; unknown names are reported when built
    if (!rect.is_object()) return Fail(at, "expected \"stretch\" or an object, got " + KindOf(rect));
    const std::pair<const char*, double> bounds[] = {{"anchorMin", kMaxAnchor}, {"anchorMax", kMaxAnchor},
                                                     {"anchor", kMaxAnchor},    {"pivot", kMaxAnchor},
                                                     {"position", kMaxExtent},  {"size", kMaxExtent},
                                                     {"scale", kMaxScale}};
    for (const auto& [key, bound] : bounds)
      if (auto e = Pair(rect, key, at, bound)) return e;
    return std::nullopt;
  }
};

GameObject* Build(const Json& node, GameObject* parent, Runtime& runtime, LayoutBinder& binder,
                  const std::string& source, int depth);

// Applies a node's settings to an object that may already carry a template's rect, components and
// children; the node's own are added to those or override them. The order counts: captions are set
// after the children are built, because the labels they go to may belong to those children.
void Fill(GameObject& o, const Json& node, Runtime& runtime, LayoutBinder& binder,
          const std::string& source, int depth) {
  if (node.contains("rect")) ApplyRect(o, node["rect"], source);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const Json& props : *it) {
      std::string type = props.value("type", "");
      auto factory = Registry().find(type);
      if (factory == Registry().end()) {
        LogLayoutError(source, "unknown component type \"" + type + "\" on " + o.Name());
        // Only this component is left out; the object keeps its others and its children are still
        // built.
        continue;
      }
      // Set ahead of the factory call, so that the binder it receives names the object being
      // furnished.
      SetCurrent(binder, &o);
      // A setting of the wrong kind that a component's own reader does not take
      // refuses the whole layout rather than ending the game.
      try {
        factory->second(o, props, binder);
      } catch (const std::exception& e) {
        throw LayoutRefused("component \"" + type + "\" on " + o.Name() + ": " + e.what());
      }
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) Build(child, &o, runtime, binder, source, depth + 1);
  // "label" or "key" sets the first label of the object's tree (a template's caption).
  if (node.contains("label") || node.contains("key")) {
    if (Text* t = o.GetComponentInChildren<Text>(true)) {
      // When a node has both, "key" wins and "label" is ignored.
      if (node.contains("key")) {
        // The text follows later changes of language.
        LocalizedLabel::Attach(*t, node.value("key", ""));
      } else {
        t->SetText(node.value("label", ""));
      }
    }
  }
  // "texts": {"Placeholder": "User name"} sets the labels of named objects of the tree;
  // "keys": {"Placeholder": "Ui.UserName"} sets them from localisation keys.
  for (const char* field : {"texts", "keys"}) {
    auto it = node.find(field);
    if (it == node.end() || !it->is_object()) continue;
    for (const auto& [name, text] : it->items()) {
      GameObject* target = FindUnder(&o, name);
      Text* label = target ? target->GetComponent<Text>() : nullptr;
      // One wrong name costs just its own entry; the remaining texts are still set.
      if (!label || !text.is_string()) {
        LogLayoutError(source, "no label \"" + name + "\" under " + o.Name());
        continue;
      }
      if (std::string_view(field) == "keys")
        LocalizedLabel::Attach(*label, text.get<std::string>());
      else
        label->SetText(text.get<std::string>());
    }
  }
  // Must come before the portrait form, which records the object's present active state as its
  // landscape one.
  if (node.contains("active")) o.SetActive(node.value("active", true));
  if (auto it = node.find("portrait"); it != node.end()) AddPortraitForm(o, *it, source);
}

// Builds one node and what lies under it. A template adds no wrapper: its root object becomes this
// node's object. Null means the node was reported and left out, and its siblings still load,
// whereas an exception refuses the layout.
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
    const std::string name = t->get<std::string>();
    const auto file = PathInside(ContentDir() / "ui" / "templates", name + ".json");
    if (!file) throw LayoutRefused("template name \"" + name + "\" leaves the templates folder");
    auto tree = ReadTemplateFile(*file);
    if (!tree) return nullptr;  // reported; the rest of the layout still loads
    // Checking from depth + 1 also ends a template that includes itself: a use at depth 64 starts
    // the check at 65, beyond the limit, and is refused instead of recursing on.
    if (auto error = LayoutCheck().Node(*tree, "", depth + 1))
      throw LayoutRefused("template " + name + ": " + *error);
    o = Build(*tree, parent, runtime, binder, source, depth + 1);
    if (!o) return nullptr;
  } else {
    o = runtime.CreateObject(node.value("name", "Object"), parent);
  }
  // The objects built before a fault go with it: a layout loads whole or not at all.
  try {
    // A template has already named the object after itself, so the name is replaced only when the
    // node gives one.
    if (node.contains("name")) o->SetName(node.value("name", o->Name()));
    Fill(*o, node, runtime, binder, source, depth);
  } catch (...) {
    // As the exception climbs, each enclosing Build does the same for its own object, from the
    // innermost outwards.
    runtime.DestroyImmediate(o);
    throw;
  }
  return o;
}

}  // namespace

void LogLayoutError(const std::string& source, const std::string& message) {
  dflog::Error("layout " + source + ": " + message);
}

void SetCurrent(LayoutBinder& binder, GameObject* object) { binder.current_ = object; }

GameObject* LayoutBinder::Find(std::string_view path, GameObject* scope) const {
  if (!root_) return nullptr;
  // Widens the search one parent at a time, so the nearest match wins: with two rows that each
  // hold an "Icon", a component inside the second row finds its own. The search does not go above
  // the layout's root when it starts inside it.
  for (GameObject* s = scope ? scope : root_; s; s = s->Parent()) {
    if (GameObject* o = FindUnder(s, path)) return o;
    if (s == root_) break;
  }
  return nullptr;
}

void LayoutBinder::Finish(GameObject* root) {
  // Set first because Find returns null without a root, which also means that lookups made while
  // objects are still being built find nothing.
  root_ = root;
  for (auto& bind : binds_) bind();
  // Runs after the whole run of binds, so these steps can rely on references the binds have filled
  // in.
  for (auto& step : later_) step();
}

void RegisterComponentType(std::string type, ComponentFactory factory) {
  // Registering a name again replaces its earlier factory.
  Registry()[std::move(type)] = std::move(factory);
}

bool IsComponentTypeRegistered(std::string_view type) {
  // Registered here as well as in BuildLayout, so the answer does not depend on a layout having
  // been built before.
  RegisterBuiltinComponents();
  return Registry().find(type) != Registry().end();
}

GameObject* BuildLayout(const Json& layout, GameObject* parent, Runtime& runtime, std::string_view source) {
  RegisterBuiltinComponents();
  LayoutBinder binder{std::string(source)};
  // Done before an object exists, so a fault in the layout's own tree leaves nothing to undo.
  // Templates are checked later, when the build reaches them.
  if (auto error = LayoutCheck().Node(layout, "", 0)) {
    LogLayoutError(binder.Source(), "refused: " + *error);
    return nullptr;
  }
  GameObject* root = nullptr;
  bool refused = false;
  {
    Runtime::BuildScope scope(runtime);
    try {
      root = Build(layout, parent, runtime, binder, binder.Source(), 0);
      if (root) binder.Finish(root);
    } catch (const std::exception& e) {
      LogLayoutError(binder.Source(), std::string("refused: ") + e.what());
      refused = true;
    }
  }
  return refused ? nullptr : root;
}

GameObject* LoadLayoutFile(const std::filesystem::path& file, GameObject* parent, Runtime& runtime) {
  auto layout = ReadJsonFile(file);
  // Messages name the file without its folder.
  return layout ? BuildLayout(*layout, parent, runtime, file.filename().string()) : nullptr;
}

GameObject* LoadScreen(std::string_view name, GameObject* parent, Runtime& runtime) {
  return LoadLayoutFile(ContentDir() / "ui" / (std::string(name) + ".json"), parent, runtime);
}

GameObject* InstantiateTemplate(std::string_view name, GameObject* parent, Runtime& runtime) {
  return LoadLayoutFile(ContentDir() / "ui" / "templates" / (std::string(name) + ".json"), parent, runtime);
}

std::filesystem::path ContentDir() {
  // An empty variable counts as unset. The default is relative to the working directory.
  if (const char* dir = std::getenv("DF_CONTENT_DIR"); dir && *dir) return dir;
  return "content";
}

Vec2 ReadVec2(const Json& value, Vec2 fallback) {
  // The pair is taken whole or not at all: [3, "x"] gives the fallback, not a mix of the two.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return fallback;
  return {value[0].get<float>(), value[1].get<float>()};
}

Color ReadColor(const Json& value, Color fallback) {
  if (value.is_string()) return ParseColor(value.get<std::string>()).value_or(fallback);
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Color c{};
    float* ch[] = {&c.r, &c.g, &c.b, &c.a};
    // Three numbers leave alpha at 1, so [1, 0, 0] is opaque red; a fourth number overwrites it.
    c.a = 1;
    for (size_t i = 0; i < value.size(); ++i) {
      // One bad channel discards those already read, so a half-read colour is not returned.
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
  // With no localizer set, the key itself is shown, which keeps labels readable.
  return l ? l(key) : std::string(key);
}

}  // namespace engine::ui
