#pragma once
// The match's sounds: the ball on walls and posts, each disc's hits by strength,
// the crowd (cheering, booing when the turn timer runs low, goal reactions) and
// the referee's whistles. Each controller plays through the audio source of its
// own object at the effects volume of the player's settings (the source's effects
// group, which follows the settings while the match runs).

#include <random>
#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "platform/engine/routine.h"
#include "platform/render/audio_source.h"

// 0 soft, 1 medium, 2 hard: above m is hard, above half of m (in fixed point,
// rounded toward zero) medium.
int StrengthLevel(sim::Fixed force, float maxForce);

// Cross-fades of one audio source, run as routines on the helper's object.
class AudioHelper : public engine::Component {
 public:
  // The clip at once, replacing what plays.
  void PlaySFX(render::AudioSource& source, const std::string& clip, bool isLoop);
  // Fades the clip in over `duration`; a playing clip fades out first over the same time.
  void PlaySFX(render::AudioSource& source, const std::string& clip, float duration, bool isLoop);
  bool Fading() const { return fade_ != 0; }

 private:
  engine::Routine StartFadeIn(render::AudioSource& source, std::string clip, float duration, bool isLoop, float v);
  engine::Routine StartFadeInOut(render::AudioSource& source, std::string clip, float duration, bool isLoop, float v);
  engine::RoutineId fade_ = 0;
  float target_ = -1;  // the volume the running fade ends at
};

class MatchAudioController : public engine::Component {
 public:
  render::AudioSource* Source() const { return source_.Get(); }
  // How often each sound of this controller played (tests and the log).
  int Plays() const { return plays_; }

 protected:
  void Awake() override;
  void OnDestroy() override { subs_.Clear(); }
  const std::string& Pick(const std::vector<std::string>& clips);
  void PlayNow(const std::string& clip);

  FeedSubscriptions subs_;
  engine::Ref<render::AudioSource> source_;
  std::minstd_rand rng_{std::random_device{}()};
  int plays_ = 0;
};

class BallAudioController : public MatchAudioController {
 public:
  float maxForce = 6;
  std::vector<std::string> ballHitPostAudioClips;  // soft, medium, hard
  std::vector<std::string> ballBounceClips;

 protected:
  void Start() override;
};

class DiscAudioController : public MatchAudioController {
 public:
  float maxForce = 6;
  EntityRef entity;
  std::vector<std::string> discToBallAudioClips, discToDiscAudioClips, discToWallAudioClips;

  void OnCollision(const EventSoundFXCollisionEvent& e, const std::vector<std::string>& clips);

 protected:
  void Start() override;
};

class CrowdAudioController : public MatchAudioController {
 public:
  std::vector<std::string> crowdCheeringAudioClips, crowdBooingAudioClips, goalReactionAudioClips;
  float TimeToStartBooing = 4;
  bool isBooing = false;
  engine::Ref<AudioHelper> audioHelper;

  // Seconds left of the turn timer in that frame.
  static float RemainingTurnTime(const Frame& f);
  void OnViewUpdate(const Frame& predicted);
  int Boos() const { return boos_; }
  int Cheers() const { return cheers_; }

 protected:
  void Start() override;

 private:
  void Cheer();
  int boos_ = 0, cheers_ = 0;
};

class RefereeAudioController : public MatchAudioController {
 public:
  std::vector<std::string> kickOffAudioClips;  // 0 kick-off, 2 final whistle
  std::vector<std::string> foulAudioClips;

 protected:
  void Start() override;
};
