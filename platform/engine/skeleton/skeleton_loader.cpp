// The figure's JSON form:
//   {"size": [w, h],
//    "bones": [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}],
//    "slots": [{"name", "bone", "sprite", "x", "y", "width", "height", "rotation", "color", "circle"}],
//    "animations": {"name": {"duration",
//        "bones": {"bone": {"rotate": [{"time", "value", "curve"}], "translate": [{"time", "x", "y"}],
//                           "scale": [{"time", "x", "y"}]}},
//        "slots": {"slot": {"color": [{"time", "color"}], "attachment": [{"time", "sprite"}]}},
//        "events": [{"time", "name", "string", "int"}]}},
//    "animator": {"parameters": {"name": "int|float|bool|trigger"}, "default": "state",
//        "states": [{"name", "animation", "loop"}],
//        "transitions": [{"from", "to", "exitTime", "conditions": [{"parameter", "mode", "threshold"}]}]}}
// A key's "curve" ("linear", "stepped" or an easing name) shapes the way to the next key.

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/skeleton/skeleton_data.h"
#include "platform/engine/ui/layout_loader.h"

namespace engine::skeleton {
namespace {

using Json = nlohmann::json;

// Limits of one figure: far above what the art needs, low enough that a bad file cannot exhaust memory.
constexpr size_t kMaxBones = 256;
constexpr size_t kMaxSlots = 256;
constexpr size_t kMaxAnimations = 128;
// Counts per list, not per figure: each bone or slot track, an animation's events and the
// animator's transitions may each hold this many.
constexpr size_t kMaxKeys = 4096;
// Longest duration accepted; since key times may not pass the duration, it bounds them too.
constexpr float kMaxDuration = 600;

// Carries a message that names the place; ParseSkeleton catches it and turns it into
// LoadResult::error.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Only an absent key gives the fallback; a key present with null or a text is refused.
float Number(const Json& o, const char* key, float fallback, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_number()) throw Bad(where + ": \"" + key + "\" is not a number");
  const double v = it->get<double>();
  // The range is checked on the double, before narrowing, so 1e30 is refused here. The 1e6 bound
  // also lets callers cast the result to int without overflow.
  if (!std::isfinite(v) || std::fabs(v) > 1e6) throw Bad(where + ": \"" + key + "\" is out of range");
  return static_cast<float>(v);
}

// An absent optional key reads as an empty text. find matches nothing when o is not an object, so
// a list entry such as 5 in place of a bone fails as a missing name.
std::string Text(const Json& o, const char* key, const std::string& where, bool required = false) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) throw Bad(where + ": \"" + key + "\" is missing");
    return {};
  }
  if (!it->is_string()) throw Bad(where + ": \"" + key + "\" is not a text");
  return it->get<std::string>();
}

// Returns a reference into o, or to a shared empty list when the key is absent, so callers can
// loop without a check. The parsed document must outlive the result.
const Json& Array(const Json& o, const char* key, const std::string& where, size_t limit) {
  static const Json empty = Json::array();
  auto it = o.find(key);
  if (it == o.end()) return empty;
  if (!it->is_array()) throw Bad(where + ": \"" + key + "\" is not a list");
  if (it->size() > limit) throw Bad(where + ": \"" + key + "\" has more than " + std::to_string(limit) + " entries");
  return *it;
}

const Json& Object(const Json& o, const char* key, const std::string& where) {
  static const Json empty = Json::object();
  auto it = o.find(key);
  if (it == o.end()) return empty;
  if (!it->is_object()) throw Bad(where + ": \"" + key + "\" is not an object");
  return *it;
}

Color ColorOf(const Json& o, const char* key, Color fallback, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_string()) throw Bad(where + ": \"" + key + "\" is not a colour text");
  auto c = ui::ParseColor(it->get<std::string>());
  if (!c) throw Bad(where + ": unknown colour \"" + it->get<std::string>() + "\"");
  return *c;
}

// "stepped" is a flag of its own and not an easing, so it is matched before EaseByName is asked.
// An absent curve means linear.
Curve CurveOf(const Json& key, const std::string& where) {
  const std::string name = Text(key, "curve", where);
  if (name.empty() || name == "linear") return {};
  if (name == "stepped") return {true, Ease::Linear};
  auto ease = EaseByName(name);
  if (!ease) throw Bad(where + ": unknown curve \"" + name + "\"");
  return {false, *ease};
}

float KeyTime(const Json& key, float previous, float duration, const std::string& where) {
  const float t = Number(key, "time", 0, where);
  if (t < 0 || t > duration) throw Bad(where + ": time " + std::to_string(t) + " is outside the animation");
  if (t < previous) throw Bad(where + ": keys are not in time order");
  return t;
}

// Reads the time, which the key types share, and leaves the rest to fill. The place passed on for
// errors looks like "animation x bone a rotate[1]". The caller limits the list's length through
// Array.
template <class Key, class Fill>
std::vector<Key> Keys(const Json& list, float duration, const std::string& where, Fill fill) {
  std::vector<Key> keys;
  float previous = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const Json& k = list[i];
    if (!k.is_object()) throw Bad(at + ": a key is not an object");
    Key key;
    key.time = previous = KeyTime(k, previous, duration, at);
    fill(k, key, at);
    keys.push_back(std::move(key));
  }
  return keys;
}

int Index(const std::map<std::string, int>& names, const std::string& name, const std::string& where,
          const char* what) {
  auto it = names.find(name);
  if (it == names.end()) throw Bad(where + ": unknown " + what + " \"" + name + "\"");
  return it->second;
}

AnimatorParameterType ParameterType(const std::string& name, const std::string& where) {
  if (name == "int") return AnimatorParameterType::Int;
  if (name == "float") return AnimatorParameterType::Float;
  if (name == "bool") return AnimatorParameterType::Bool;
  if (name == "trigger") return AnimatorParameterType::Trigger;
  throw Bad(where + ": unknown parameter type \"" + name + "\"");
}

// An absent mode reads as If, so a condition may name only its parameter.
AnimatorCondition::Mode ConditionMode(const std::string& name, const std::string& where) {
  using Mode = AnimatorCondition::Mode;
  static const std::map<std::string, Mode> modes{{"If", Mode::If},         {"IfNot", Mode::IfNot},
                                                  {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                                  {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
  auto it = modes.find(name.empty() ? "If" : name);
  if (it == modes.end()) throw Bad(where + ": unknown condition \"" + name + "\"");
  return it->second;
}

// Parameters and states are read before transitions, which look both up. data must already hold
// its animations, because states are checked against them.
std::shared_ptr<const AnimatorController> ReadAnimator(const Json& a, const SkeletonData& data) {
  auto c = std::make_shared<AnimatorController>();
  const std::string where = "animator";
  for (const auto& [name, type] : Object(a, "parameters", where).items()) {
    if (!type.is_string()) throw Bad(where + ": parameter \"" + name + "\" has no type name");
    c->parameters[name] = ParameterType(type.get<std::string>(), where);
  }
  for (const Json& s : Array(a, "states", where, kMaxAnimations)) {
    AnimatorState state;
    state.name = Text(s, "name", where + " state", true);
    state.animation = Text(s, "animation", where + " state " + state.name);
    if (!state.animation.empty() && !data.FindAnimation(state.animation))
      throw Bad(where + " state " + state.name + ": unknown animation \"" + state.animation + "\"");
    // A loop that is not a bool makes value() throw a JSON type error, which ParseSkeleton reports
    // as a bad value.
    state.loop = s.value("loop", true);
    if (const auto* anim = data.FindAnimation(state.animation)) state.duration = anim->duration;
    c->states.push_back(std::move(state));
  }
  c->defaultState = Text(a, "default", where);
  // Checked after the states are read, so the default may be any of them. Leaving it out is
  // allowed.
  if (!c->defaultState.empty() && !c->FindState(c->defaultState))
    throw Bad(where + ": unknown default state \"" + c->defaultState + "\"");
  for (const Json& t : Array(a, "transitions", where, kMaxKeys)) {
    AnimatorTransition tr;
    tr.from = Text(t, "from", where + " transition", true);
    tr.to = Text(t, "to", where + " transition", true);
    const std::string at = where + " transition " + tr.from + "->" + tr.to;
    if (tr.from != AnimatorTransition::kAnyState && !c->FindState(tr.from)) throw Bad(at + ": unknown state");
    if (!c->FindState(tr.to)) throw Bad(at + ": unknown state");
    tr.exitTime = Number(t, "exitTime", -1, at);
    for (const Json& k : Array(t, "conditions", at, 16)) {
      AnimatorCondition cond;
      cond.parameter = Text(k, "parameter", at, true);
      // A condition must name a declared parameter, so a misspelt name fails at load.
      if (!c->parameters.contains(cond.parameter)) throw Bad(at + ": unknown parameter \"" + cond.parameter + "\"");
      cond.mode = ConditionMode(Text(k, "mode", at), at);
      cond.threshold = Number(k, "threshold", 0, at);
      tr.conditions.push_back(cond);
    }
    c->transitions.push_back(std::move(tr));
  }
  return c;
}

// Builds the whole figure or throws. The order matters: slots need the bones' indices, animations
// need both, and the animator needs the animations.
SkeletonData Read(const Json& root) {
  if (!root.is_object()) throw Bad("the figure is not a JSON object");
  SkeletonData d;
  if (auto it = root.find("size"); it != root.end()) d.size = ui::ReadVec2(*it, d.size);
  // Name to index, used only while reading: slots and timelines store the index, so reordering
  // either vector afterwards would break them.
  std::map<std::string, int> bones, slots;
  for (const Json& b : Array(root, "bones", "bones", kMaxBones)) {
    BoneData bone;
    bone.name = Text(b, "name", "bone", true);
    const std::string where = "bone " + bone.name;
    if (bones.contains(bone.name)) throw Bad(where + ": the name is used twice");
    const std::string parent = Text(b, "parent", where);
    // A parent must come first: the tree can then neither loop nor dangle.
    if (!parent.empty()) bone.parent = Index(bones, parent, where, "parent bone");
    else if (!d.bones.empty()) throw Bad(where + ": only the first bone may have no parent");
    bone.position = {Number(b, "x", 0, where), Number(b, "y", 0, where)};
    bone.rotation = Number(b, "rotation", 0, where);
    bone.scale = {Number(b, "scaleX", 1, where), Number(b, "scaleY", 1, where)};
    // Entered only now, after the parent lookup, so a bone cannot be its own parent. For root,
    // upper, lower the indices are 0, 1, 2, and lower stores parent 1.
    bones[bone.name] = static_cast<int>(d.bones.size());
    d.bones.push_back(std::move(bone));
  }
  if (d.bones.empty()) throw Bad("the figure has no bones");
  for (const Json& s : Array(root, "slots", "slots", kMaxSlots)) {
    SlotData slot;
    slot.name = Text(s, "name", "slot", true);
    const std::string where = "slot " + slot.name;
    if (slots.contains(slot.name)) throw Bad(where + ": the name is used twice");
    slot.bone = Index(bones, Text(s, "bone", where, true), where, "bone");
    slot.sprite = Text(s, "sprite", where);
    slot.offset = {Number(s, "x", 0, where), Number(s, "y", 0, where)};
    slot.size = {Number(s, "width", 10, where), Number(s, "height", 10, where)};
    slot.rotation = Number(s, "rotation", 0, where);
    slot.color = ColorOf(s, "color", slot.color, where);
    slot.circle = s.value("circle", false);
    slots[slot.name] = static_cast<int>(d.slots.size());
    d.slots.push_back(std::move(slot));
  }
  const Json& animations = Object(root, "animations", "animations");
  // Object sets no limit, so the count is checked here.
  if (animations.size() > kMaxAnimations) throw Bad("more than " + std::to_string(kMaxAnimations) + " animations");
  for (const auto& [name, a] : animations.items()) {
    const std::string where = "animation " + name;
    if (!a.is_object()) throw Bad(where + ": not an object");
    AnimationData anim;
    anim.name = name;
    // Without a duration the animation is 0 long, and then only keys at time 0 are accepted.
    anim.duration = Number(a, "duration", 0, where);
    if (anim.duration < 0 || anim.duration > kMaxDuration) throw Bad(where + ": duration out of range");
    // A parsed JSON object holds each key once, so a bone gets at most one timeline per animation.
    for (const auto& [boneName, tl] : Object(a, "bones", where).items()) {
      BoneTimeline t;
      const std::string at = where + " bone " + boneName;
      t.bone = Index(bones, boneName, where, "bone");
      if (!tl.is_object()) throw Bad(at + ": not an object");
      t.rotate = Keys<FloatKey>(Array(tl, "rotate", at, kMaxKeys), anim.duration, at + " rotate",
                                [](const Json& k, FloatKey& key, const std::string& w) {
                                  key.value = Number(k, "value", 0, w);
                                  key.curve = CurveOf(k, w);
                                });
      // The fallback is the value that changes nothing: 0 where the key is added, 1 where it
      // multiplies. A scale key with only x = 2 becomes (2, 1).
      auto vec = [](float fallback) {
        return [fallback](const Json& k, VecKey& key, const std::string& w) {
          key.value = {Number(k, "x", fallback, w), Number(k, "y", fallback, w)};
          key.curve = CurveOf(k, w);
        };
      };
      t.translate = Keys<VecKey>(Array(tl, "translate", at, kMaxKeys), anim.duration, at + " translate", vec(0));
      t.scale = Keys<VecKey>(Array(tl, "scale", at, kMaxKeys), anim.duration, at + " scale", vec(1));
      anim.bones.push_back(std::move(t));
    }
    for (const auto& [slotName, tl] : Object(a, "slots", where).items()) {
      SlotTimeline t;
      const std::string at = where + " slot " + slotName;
      t.slot = Index(slots, slotName, where, "slot");
      if (!tl.is_object()) throw Bad(at + ": not an object");
      // A colour key that gives no colour means the slot's setup colour.
      const Color setup = d.slots[static_cast<size_t>(t.slot)].color;
      t.color = Keys<ColorKey>(Array(tl, "color", at, kMaxKeys), anim.duration, at + " color",
                               [setup](const Json& k, ColorKey& key, const std::string& w) {
                                 key.value = ColorOf(k, "color", setup, w);
                                 key.curve = CurveOf(k, w);
                               });
      t.attachment = Keys<AttachmentKey>(Array(tl, "attachment", at, kMaxKeys), anim.duration, at + " attachment",
                                         [](const Json& k, AttachmentKey& key, const std::string& w) {
                                           // An absent sprite is an empty text, so such a key
                                           // hides the slot.
                                           key.sprite = Text(k, "sprite", w);
                                         });
      anim.slots.push_back(std::move(t));
    }
    // Events go through the same reader as keys, which gives the time order that
    // AnimationData::events promises; events at the same time keep the file's order.
    anim.events = Keys<EventData>(Array(a, "events", where, kMaxKeys), anim.duration, where + " events",
                                  [](const Json& k, EventData& e, const std::string& w) {
                                    e.name = Text(k, "name", w, true);
                                    e.text = Text(k, "string", w);
                                    // Number's 1e6 bound keeps the cast within int; a fraction is
                                    // cut off, so 3.7 becomes 3.
                                    e.number = static_cast<int>(Number(k, "int", 0, w));
                                  });
    d.animations[name] = std::move(anim);
  }
  // Read last, because ReadAnimator checks the states against d.animations. An animator of null is
  // refused; only leaving the key out gives a figure without one.
  if (auto it = root.find("animator"); it != root.end()) {
    if (!it->is_object()) throw Bad("animator: not an object");
    d.animator = ReadAnimator(*it, d);
  }
  return d;
}

}  // namespace

// Null for an unknown name. The pointer belongs to this object and is valid while it lives and its
// map keeps the entry.
const AnimationData* SkeletonData::FindAnimation(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

// Gives -1 for an unknown name, which callers must test before indexing. Parsed figures have
// unique bone names, so the first match is the only one.
int SkeletonData::FindBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// On return either data or error is set. The data appears only after Read has finished, so no
// caller sees a half-read figure.
LoadResult ParseSkeleton(const std::string& json) {
  // Exceptions are switched off for the parse: a syntax error gives a discarded value instead.
  Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) return {nullptr, "the figure is not valid JSON"};
  try {
    return {std::make_shared<const SkeletonData>(Read(root)), {}};
  } catch (const Bad& e) {
    return {nullptr, e.what()};
  } catch (const Json::exception& e) {
    // Reached by type mismatches the helpers above do not check, such as "circle": 1.
    return {nullptr, std::string("bad value: ") + e.what()};
  }
}

// Holds the lock while reading, so two threads that ask for the same file parse it once and share
// one SkeletonData.
LoadResult LoadSkeleton(const std::string& contentPath) {
  static std::mutex lock;
  // Entries are not removed, so a loaded figure stays in memory until the program ends. Failures
  // are kept too: a file missing on the first call is reported missing on later ones.
  static std::map<std::string, LoadResult> cache;
  std::lock_guard guard(lock);
  if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
  std::ifstream in(ui::ContentDir() / contentPath, std::ios::binary);
  LoadResult result;
  if (!in) {
    result.error = "figure not found: " + contentPath;
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    result = ParseSkeleton(text.str());
    // Puts the path before the place, since ParseSkeleton does not know the file.
    if (!result.error.empty()) result.error = contentPath + ": " + result.error;
  }
  cache[contentPath] = result;
  return result;
}

}  // namespace engine::skeleton
