#pragma once
// The shared, read-only description of a skeletal figure: bones in a tree with their
// setup transforms, slots that hang a sprite on a bone, named animations of keyed
// bone and slot values with events, and optionally the figure's animator. Figure
// space is in pixels with y down and angles in degrees clockwise, as on screen.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/easing.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::skeleton {

using ui::Color;
using ui::Vec2;

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for the root
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string sprite;  // the attachment shown at setup; empty: none
  Vec2 offset;         // the attachment's centre in the bone's space
  Vec2 size{10, 10};
  float rotation = 0;
  Color color;
  bool circle = false;  // the plain shape when the sprite cannot be drawn
};

// How a key moves on to the next one.
struct Curve {
  bool stepped = false;
  Ease ease = Ease::Linear;
};

struct FloatKey {
  float time = 0;
  float value = 0;
  Curve curve;
};
struct VecKey {
  float time = 0;
  Vec2 value;
  Curve curve;
};
struct ColorKey {
  float time = 0;
  Color value;
  Curve curve;
};
struct AttachmentKey {
  float time = 0;
  std::string sprite;  // empty hides the slot
};

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;     // added to the setup rotation
  std::vector<VecKey> translate;    // added to the setup position
  std::vector<VecKey> scale;        // multiplies the setup scale
};
struct SlotTimeline {
  int slot = 0;
  std::vector<ColorKey> color;
  std::vector<AttachmentKey> attachment;
};

struct EventData {
  float time = 0;
  std::string name;
  std::string text;  // the event's text value
  int number = 0;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventData> events;  // in time order
};

struct SkeletonData {
  Vec2 size{100, 100};  // the figure's box, centred on the root bone
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in drawing order
  std::map<std::string, AnimationData> animations;
  std::shared_ptr<const AnimatorController> animator;  // null when the file has none

  const AnimationData* FindAnimation(const std::string& name) const;
  int FindBone(const std::string& name) const;
  int FindSlot(const std::string& name) const;
};

struct LoadResult {
  std::shared_ptr<const SkeletonData> data;
  std::string error;  // empty on success
};

// Reads the figure's JSON text; bad input gives an error that names the place.
LoadResult ParseSkeleton(const std::string& json);
// Reads a file under the content folder once and keeps it for later calls.
LoadResult LoadSkeleton(const std::string& contentPath);

}  // namespace engine::skeleton
