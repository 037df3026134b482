#pragma once
// The animations playing on a figure, one per track (higher tracks apply over lower
// ones). Each frame the tracks' times move on; events keyed in that span are raised,
// and a track that reaches its animation's end raises completion (every loop for a
// looping one). A queued animation follows when the one before it completes.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/skeleton/skeleton.h"

namespace engine::skeleton {

struct TrackEntry {
  int track = 0;
  const AnimationData* animation = nullptr;
  bool loop = false;
  float time = 0;
  float timeScale = 1;
  int completions = 0;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // Replaces what the track plays; null (with a warning) for an unknown animation.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Plays after the track's current animation completes (at once on an empty track).
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* Current(int track);

  void Update(float dt);
  // Poses the figure from its setup pose and every track, in track order.
  void Apply(Skeleton& skeleton) const;

  Event<const TrackEntry&, const EventData&> onEvent;
  Event<const TrackEntry&> onComplete;
  Event<const TrackEntry&> onStart;

 private:
  const AnimationData* Find(const std::string& name) const;
  TrackEntry* Begin(int track, const AnimationData* animation, bool loop);

  struct Queued {
    const AnimationData* animation;
    bool loop;
  };
  std::shared_ptr<const SkeletonData> data_;
  std::map<int, TrackEntry> tracks_;
  std::map<int, std::deque<Queued>> queue_;
};

}  // namespace engine::skeleton
