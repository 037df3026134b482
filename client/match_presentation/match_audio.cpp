/*
 * Turns match events into sounds. The controllers subscribe to the feed in Start, choose a clip at
 * random or by the strength of a hit, and start it on the audio source that Awake found or made on
 * their own object. Short effects go through PlayNow, which replaces what that source was playing;
 * the crowd hands its source to an AudioHelper, whose routines move the volume over several
 * frames. The helper tracks one fade at a time and the volume it should end at, so a new fade can
 * take over from a running one.
 */
#include "client/match_presentation/match_audio.h"

#include <algorithm>

#include "client/match_presentation/match_vfx.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

// Both limits belong to the softer level: with maxForce 6, a force of 6.5 gives 2, exactly 6 gives
// 1 and exactly 3 gives 0. Callers use the result as an index, so their clip lists need three
// entries.
int StrengthLevel(sim::Fixed force, float maxForce) {
  const sim::Fixed m = ToFixed(maxForce);
  if (force > m) return 2;
  if (force > sim::Fixed::FromRaw(m.Raw / 2)) return 1;
  return 0;
}

// ---------------------------------------------------------------- fades

void AudioHelper::PlaySFX(render::AudioSource& source, const std::string& clip, bool isLoop) {
  // The volume is left alone, because the fades call this part-way and set the volume themselves.
  source.loop = isLoop;
  source.clip = clip;
  source.Play();
}

void AudioHelper::PlaySFX(render::AudioSource& source, const std::string& clip, float duration, bool isLoop) {
  // A fade cut short would leave its part-way volume as the next one's target.
  if (fade_ != 0) StopRoutine(fade_);
  // fade_ still holds the stopped routine's id here, which tells that a fade was cut short. A fade
  // towards 1 stopped at 0.4 therefore hands on 1, while an idle source hands on its present
  // volume.
  const float v = fade_ != 0 && target_ >= 0 ? target_ : source.volume;
  fade_ = 0;
  target_ = v;
  fade_ = source.IsPlaying() ? StartRoutine(StartFadeInOut(source, clip, duration, isLoop, v))
                             : StartRoutine(StartFadeIn(source, clip, duration, isLoop, v));
}

// The clip is taken by value because the routine runs on after the caller's string may be gone.
engine::Routine AudioHelper::StartFadeIn(render::AudioSource& source, std::string clip, float duration, bool isLoop,
                                         float v) {
  // The source can be destroyed while the routine waits for a frame, so the token is tested after
  // each wait, before the source is used again.
  auto alive = source.Token();
  source.SetVolume(0);
  PlaySFX(source, clip, isLoop);
  for (float t = 0; t < duration;) {
    co_await engine::NextFrame();
    if (!*alive) co_return;
    t += static_cast<float>(engine::Time::DeltaTime());
    source.SetVolume(std::clamp(t / duration, 0.0f, 1.0f) * v);
  }
  // Matters when duration is zero: the loop is skipped and the volume would otherwise stay at 0.
  source.SetVolume(v);
  fade_ = 0;
}

// Each half takes the full duration, so a change of clip with 0.5 lasts about one second. The new
// clip starts between the halves, when the old one has faded out.
engine::Routine AudioHelper::StartFadeInOut(render::AudioSource& source, std::string clip, float duration,
                                            bool isLoop, float v) {
  auto alive = source.Token();
  const float from = source.volume;
  for (float t = 0; t < duration;) {
    co_await engine::NextFrame();
    if (!*alive) co_return;
    t += static_cast<float>(engine::Time::DeltaTime());
    source.SetVolume(from + (0 - from) * std::clamp(t / duration, 0.0f, 1.0f));
  }
  PlaySFX(source, clip, isLoop);
  // Zero after a full fade-out, but still the old volume when duration is zero and the first loop
  // did not run.
  const float start = source.volume;
  for (float t = 0; t < duration;) {
    co_await engine::NextFrame();
    if (!*alive) co_return;
    t += static_cast<float>(engine::Time::DeltaTime());
    source.SetVolume(start + std::clamp(t / duration, 0.0f, 1.0f) * (v - start));
  }
  source.SetVolume(v);
  fade_ = 0;
}

// ---------------------------------------------------------------- controllers

void MatchAudioController::Awake() {
  source_ = GetComponent<render::AudioSource>();
  if (!source_) source_ = Owner().AddComponent<render::AudioSource>();
  source_->group = render::AudioGroup::Fx;
  source_->volume = 1;  // scaled by the effects volume of the player's settings
}

const std::string& MatchAudioController::Pick(const std::vector<std::string>& clips) {
  static const std::string none;
  // Has to come before the draw: size() - 1 on an empty list would wrap round to a huge index.
  // PlayNow ignores the empty name returned here.
  if (clips.empty()) return none;
  return clips[std::uniform_int_distribution<size_t>(0, clips.size() - 1)(rng_)];
}

void MatchAudioController::PlayNow(const std::string& clip) {
  render::AudioSource* s = source_.Get();
  if (!s || clip.empty()) return;
  s->loop = false;
  s->clip = clip;
  s->Play();
  ++plays_;
}

void BallAudioController::Start() {
  subs_.Add<EventBallOnWallFX>([this](const EventBallOnWallFX&) { PlayNow(Pick(ballBounceClips)); });
  subs_.Add<EventBallOnPostFX>([this](const EventBallOnPostFX& e) {
    // StrengthLevel can return 2, so a shorter list could be read past its end.
    if (ballHitPostAudioClips.size() < 3) return;
    const std::string& clip = ballHitPostAudioClips[static_cast<size_t>(StrengthLevel(e.Force, maxForce))];
    dflog::Info("Ball On Post");
    dflog::Info("Force: " + std::to_string(ToFloat(e.Force)) + " Audio Clip " + clip);
    PlayNow(clip);
  });
}

void DiscAudioController::OnCollision(const EventSoundFXCollisionEvent& e, const std::vector<std::string>& clips) {
  // Every disc's controller hears every collision event; this test leaves the sound to the disc
  // that the event names.
  if (e.Entity != entity || clips.size() < 3) return;
  PlayNow(clips[static_cast<size_t>(StrengthLevel(e.Force, maxForce))]);
}

void DiscAudioController::Start() {
  subs_.Add<EventDiscOnDiscCollisionFX>(
      [this](const EventDiscOnDiscCollisionFX& e) { OnCollision(e, discToDiscAudioClips); });
  subs_.Add<EventDiscOnBallCollisionFX>(
      [this](const EventDiscOnBallCollisionFX& e) { OnCollision(e, discToBallAudioClips); });
  subs_.Add<EventDiscOnWallCollisionFX>(
      [this](const EventDiscOnWallCollisionFX& e) { OnCollision(e, discToWallAudioClips); });
}

float CrowdAudioController::RemainingTurnTime(const Frame& f) {
  const RuntimeConfig* config = GetRuntimeConfig(f);
  const Match* m = MatchOf(f);
  // With nothing to measure, the time left is made so large that the crowd does not start to boo.
  if (!config || !m || f.UpdateRate() <= 0) return 1e9f;
  // TimerTicks counts up from the start of the turn: 690 of 900 ticks at 60 per second leaves 3.5
  // seconds, which is under the default limit of 4.
  const int32_t left = config->GetTurnTimerDurationTicks(f) - m->TurnData.TimerTicks;
  return static_cast<float>(left) / static_cast<float>(f.UpdateRate());
}

void CrowdAudioController::Cheer() {
  if (auto* h = audioHelper.Get(); h && source_) h->PlaySFX(*source_, Pick(crowdCheeringAudioClips), 0.5f, true);
  ++cheers_;
  ++plays_;
}

void CrowdAudioController::OnViewUpdate(const Frame& predicted) {
  // Stays set until the turn ends, so the boo starts once per turn and not again at each drawn
  // frame.
  if (isBooing) return;
  const Match* m = MatchOf(predicted);
  // The turn timer runs only while a disc is being chosen and aimed; outside those
  // phases its count is the last turn's, which would start a second boo.
  if (!m || (m->Phase != MatchPhase::DiscSelect && m->Phase != MatchPhase::DiscPrime)) return;
  if (!(TimeToStartBooing > RemainingTurnTime(predicted))) return;
  isBooing = true;
  if (auto* h = audioHelper.Get(); h && source_) h->PlaySFX(*source_, Pick(crowdBooingAudioClips), 0.5f, true);
  ++boos_;
  ++plays_;
}

void CrowdAudioController::Start() {
  if (!audioHelper) {
    engine::GameObject* o = GetRuntime().CreateObject("AudioHelper", &Owner());
    audioHelper = o->AddComponent<AudioHelper>();
  }
  subs_.Add<EventMatchPhaseEnter>([this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::RoundStart) {
      Cheer();
    } else if (e.Match.Phase == MatchPhase::TurnEnd && isBooing) {
      // The crowd returns to cheering only after a boo; at other turn ends its loop simply plays
      // on.
      isBooing = false;
      Cheer();
    }
  });
  subs_.Add<EventGoalScored>([this](const EventGoalScored&) {
    // Plays once on the crowd's own source, in place of the loop; the next RoundStart brings the
    // cheering back.
    if (auto* h = audioHelper.Get(); h && source_) h->PlaySFX(*source_, Pick(goalReactionAudioClips), false);
    ++plays_;
  });
  subs_.OnView([this](const Frame& predicted, const Frame&) { OnViewUpdate(predicted); });
}

void RefereeAudioController::Start() {
  subs_.Add<EventMatchPhaseEnter>([this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::RoundStart && !kickOffAudioClips.empty()) PlayNow(kickOffAudioClips[0]);
    if (e.Match.Phase == MatchPhase::MatchEnd && kickOffAudioClips.size() > 2) PlayNow(kickOffAudioClips[2]);
  });
  subs_.Add<EventOnFoul>([this](const EventOnFoul&) { PlayNow(Pick(foulAudioClips)); });
}
