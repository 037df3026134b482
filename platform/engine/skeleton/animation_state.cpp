/*
 * Advances the animations on numbered tracks and turns their times into a pose. Begin puts an
 * entry on a track; Update moves its time on, raises events and completions for the stretch played
 * and then starts what is queued; Apply samples the timelines at the current time and writes bones
 * and slots. Time grows without wrapping across loops, and Apply folds it back. Listeners run in
 * the middle of Begin and Update and may change the tracks, so both work on copies and look
 * entries up again after a call.
 */
#include "platform/engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace engine::skeleton {
namespace {

// Keys must be in rising time order, and callers deal with an empty list first. With keys at 0, 1
// and 3 and t = 2, the result is index 1 and (2 - 1) / 2 = 0.5 before easing. The fraction is 0
// before the first key, after the last and on a stepped key.
template <class Key>
std::pair<size_t, float> Segment(const std::vector<Key>& keys, float t) {
  // The key at or before t, and how far t is towards the next one (eased).
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  if (i + 1 >= keys.size() || t <= keys[i].time) return {i, 0};
  const Key& k = keys[i];
  if (k.curve.stepped) return {i, 0};
  const float span = keys[i + 1].time - k.time;
  const float f = span > 0 ? (t - k.time) / span : 1;
  return {i, Evaluate(k.curve.ease, f)};
}

float Sample(const std::vector<FloatKey>& keys, float t, float fallback) {
  if (keys.empty()) return fallback;
  auto [i, f] = Segment(keys, t);
  const float a = keys[i].value;
  // At the last key f is 0, and this test keeps keys[i + 1] from being read past the end.
  return f == 0 ? a : a + (keys[i + 1].value - a) * f;
}

Vec2 Sample(const std::vector<VecKey>& keys, float t, Vec2 fallback) {
  if (keys.empty()) return fallback;
  auto [i, f] = Segment(keys, t);
  const Vec2 a = keys[i].value;
  return f == 0 ? a : a + (keys[i + 1].value - a) * f;
}

Color Sample(const std::vector<ColorKey>& keys, float t, Color fallback) {
  if (keys.empty()) return fallback;
  auto [i, f] = Segment(keys, t);
  const Color a = keys[i].value;
  if (f == 0) return a;
  const Color b = keys[i + 1].value;
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

const AnimationData* AnimationState::Find(const std::string& name) const {
  const AnimationData* a = data_->FindAnimation(name);
  if (!a) dflog::Warning("Animation not found: " + name);
  return a;
}

TrackEntry* AnimationState::Begin(int track, const AnimationData* animation, bool loop) {
  tracks_[track] = TrackEntry{track, animation, loop, 0, 1, 0};
  const TrackEntry started = tracks_[track];  // listeners may replace the track
  onStart.Invoke(started);
  // Keys at time 0 fire as the animation starts.
  for (const EventData& ev : animation->events)
    if (ev.time == 0) onEvent.Invoke(started, ev);
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const AnimationData* a = Find(name);
  if (!a) return nullptr;
  // Emptied before Begin, so that what a start listener queues is kept.
  queue_.erase(track);
  return Begin(track, a, loop);
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop) {
  const AnimationData* a = Find(name);
  if (!a) return nullptr;
  if (!tracks_.contains(track)) return Begin(track, a, loop);
  queue_[track].push_back({a, loop});
  return &tracks_[track];
}

void AnimationState::ClearTrack(int track) {
  tracks_.erase(track);
  queue_.erase(track);
}

void AnimationState::ClearTracks() {
  tracks_.clear();
  queue_.clear();
}

TrackEntry* AnimationState::Current(int track) {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

void AnimationState::Update(float dt) {
  std::vector<int> ids;
  for (auto& [id, e] : tracks_) ids.push_back(id);
  for (int id : ids) {
    auto it = tracks_.find(id);
    if (it == tracks_.end()) continue;  // a listener cleared it
    TrackEntry& e = it->second;
    const float span = e.animation->duration;
    const float before = e.time;
    const float after = before + dt * e.timeScale;
    e.time = after;
    const TrackEntry snapshot = e;  // listeners may replace the track meanwhile
    // Loop by loop: the events keyed in the part played, then the loop's completion.
    float from = before;
    // With a duration of 1, a looping animation going from 0.8 to 2.1 takes three passes: up to 1,
    // up to 2 and up to 2.1, with completions at 1 and 2.
    for (int guard = 0; guard < 10000; ++guard) {
      const long long loop = span > 0 ? static_cast<long long>(std::floor(from / span)) : 0;
      if (!snapshot.loop && loop > 0) break;
      const float base = static_cast<float>(loop) * span;
      const float loopEnd = base + span;
      const float to = std::min(after, loopEnd);
      for (const EventData& ev : snapshot.animation->events) {
        const float at = base + ev.time;
        // Open at the start and closed at the end, so an event on the border of two updates is
        // raised once.
        if (at > from && at <= to) onEvent.Invoke(snapshot, ev);
      }
      auto live = tracks_.find(id);
      if (live == tracks_.end() || live->second.animation != snapshot.animation) break;
      // The count keeps a zero-length animation, which stays in loop 0, from completing again at
      // each update.
      if (to >= loopEnd && live->second.completions <= loop) {
        live->second.completions = static_cast<int>(loop) + 1;
        TrackEntry done = live->second;
        onComplete.Invoke(done);
      }
      if (after <= loopEnd || span <= 0) break;
      from = loopEnd;
    }
    auto again = tracks_.find(id);
    if (again == tracks_.end()) continue;
    // Also true for a looping animation after its first loop. Begin starts the next one at time 0;
    // time played past the end is not carried over.
    if (again->second.completions > 0 && !queue_[id].empty()) {
      const Queued next = queue_[id].front();
      queue_[id].pop_front();
      Begin(id, next.animation, next.loop);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.SetToSetupPose();
  const SkeletonData& data = skeleton.Data();
  for (const auto& [id, e] : tracks_) {
    const float d = e.animation->duration;
    float t = e.time;
    if (d > 0) t = e.loop ? std::fmod(t, d) : std::min(t, d);
    for (const BoneTimeline& tl : e.animation->bones) {
      Bone& bone = skeleton.Bones()[static_cast<size_t>(tl.bone)];
      const BoneData& setup = data.bones[static_cast<size_t>(tl.bone)];
      // Computed from the setup pose, not the bone's present state, so a later track replaces an
      // earlier one on the same bone, even in channels it does not key.
      bone.rotation = setup.rotation + Sample(tl.rotate, t, 0.0f);
      bone.position = setup.position + Sample(tl.translate, t, Vec2{});
      bone.scale = setup.scale * Sample(tl.scale, t, Vec2{1, 1});
    }
    for (const SlotTimeline& tl : e.animation->slots) {
      Slot& slot = skeleton.Slots()[static_cast<size_t>(tl.slot)];
      slot.color = Sample(tl.color, t, slot.color);
      if (!tl.attachment.empty()) {
        size_t i = 0;
        while (i + 1 < tl.attachment.size() && tl.attachment[i + 1].time <= t) ++i;
        if (tl.attachment[i].time <= t) slot.sprite = tl.attachment[i].sprite;
      }
    }
  }
  skeleton.UpdateWorldTransform();
}

}  // namespace engine::skeleton
