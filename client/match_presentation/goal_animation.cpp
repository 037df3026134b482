/*
 * Opens a happy or sad overlay when a round ends and removes it when that phase is left or the
 * connection drops. The base widget listens to match events and passes the decision through the UI
 * manager, which brings it back to OnToggle as a bool. The derived widgets then switch their two
 * figures, and the Spine classes below play a random animation and forward skeleton events.
 */
#include "client/match_presentation/goal_animation.h"

#include <algorithm>

#include "client/match_presentation/overlay.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

// An empty result means no animation, which differs from false, the sad one. If slot 1 is the only
// local player and slot 0 scores, the answer is false; with two local players any round without a
// foul is happy.
std::optional<bool> GoalAnimationDecision(const Match& match, const std::vector<int32_t>& localSlots,
                                          bool isSpectating) {
  if (match.RoundData.Foul) return std::nullopt;
  const PlayerRef scorer = match.RoundData.ScoringPlayer;
  if (localSlots.size() == 1) return scorer == PlayerRef::FromSlot(localSlots[0]);
  if (localSlots.size() >= 2) return true;
  if (isSpectating) return scorer.IsValid();
  return std::nullopt;
}

engine::fx::ParticleSettings GoalConfetti() {
  engine::fx::ParticleSettings s;
  s.sprite = "confetti";
  s.circle = false;
  s.burst = 120, s.rate = 40, s.duration = 2;
  s.lifetime = 2.2f, s.speedMin = 300, s.speedMax = 800;
  s.direction = 270, s.spread = 120, s.gravity = {0, 900};
  s.startColor = {1, 0.2f, 0.3f, 1}, s.startColorAlt = {0.2f, 0.6f, 1, 1};
  // The end colour has zero alpha, so the pieces fade out instead of vanishing at once.
  s.randomStartColor = true, s.endColor = {1, 0.9f, 0.2f, 0};
  s.spinMin = -400, s.spinMax = 400, s.startSize = s.endSize = 22;
  return s;
}

void GoalAnimationWidgetBase::OnAwake() {
  OnToogleOff();
  subs_.Add<EventMatchPhaseEnter>([this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase != MatchPhase::RoundEnd) return;
    MatchFeed* feed = subs_.Feed();
    std::vector<int32_t> local;
    for (int32_t slot = 0; slot < 2; ++slot)
      if (feed && feed->IsLocal(slot)) local.push_back(slot);
    // Without a feed there are no local slots and no spectator, so the decision is empty and
    // nothing opens.
    const auto happy = GoalAnimationDecision(e.Match, local, feed && feed->isSpectating);
    // Tests whether there is a decision, not its value; a sad result still opens the widget.
    if (!happy) return;
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(WidgetID, *happy);
  });
  subs_.Add<EventMatchPhaseExit>([this](const EventMatchPhaseExit& e) {
    if (e.Match.Phase != MatchPhase::RoundEnd) return;
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
  });
}

void GoalAnimationWidgetBase::OnStart() {
  subs_.OnDisconnected([this] {
    dflog::Warning("GOAL ANIMATION DISCONNECTED");
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
  });
}

void GoalAnimationWidgetBase::OnToggle(bool on, const StateData& state) {
  LetPressesThrough(*this);
  if (!on) {
    OnToogleOff();
    return;
  }
  // A state that holds no bool leaves the figures as they are and is not counted as opened.
  if (const bool* goal = std::any_cast<bool>(&state)) {
    ++opened_;
    OnToogleOn(*goal);
  }
}

void GoalAnimationWidget::OnToogleOn(bool goal) {
  // Both figures are switched before the loop below, which then restarts only the one now shown.
  if (auto* o = _happyAnimator.Get()) o->SetActive(goal);
  if (auto* o = _sadAnimator.Get()) o->SetActive(!goal);
  // A figure starts its dance again each time it is shown.
  for (auto* o : {_happyAnimator.Get(), _sadAnimator.Get()})
    if (o && o->ActiveSelf())
      for (auto* p : o->GetComponentsInChildren<SpineAnimatorPlayer>()) p->Play();
}

void GoalAnimationWidget::OnToogleOff() {
  if (auto* o = _happyAnimator.Get()) o->SetActive(false);
  if (auto* o = _sadAnimator.Get()) o->SetActive(false);
}

void GoalAnimationWidgetAnimator::OnToogleOn(bool goal) {
  if (auto* a = _happyAnimator.Get()) a->Owner().SetActive(goal);
  if (auto* a = _sadAnimator.Get()) a->Owner().SetActive(!goal);
}

void GoalAnimationWidgetAnimator::OnToogleOff() {
  if (auto* a = _happyAnimator.Get()) a->Owner().SetActive(false);
  if (auto* a = _sadAnimator.Get()) a->Owner().SetActive(false);
}

void SpineAnimationHolder::PlayRandom() {
  auto* g = graphic.Get();
  if (!g || animations.empty() || !g->Load()) return;
  // One generator serves all holders and is seeded once, on the first play.
  static std::minstd_rand rng{std::random_device{}()};
  // The distribution includes both ends, hence size - 1. The empty check above matters here, as 0
  // - 1 would wrap to a huge index.
  lastPlayed = animations[std::uniform_int_distribution<size_t>(0, animations.size() - 1)(rng)];
  g->State()->SetAnimation(0, lastPlayed, true);
  g->Advance(0);  // posed now: the figure may be drawn before its next update
  for (auto& p : particles)
    if (auto* s = p.Get()) s->Play();
}

void SpineAnimatorPlayer::Play() {
  // Only a negative index asks for a random pick.
  if (_animIndex < 0) spineAnimationHolder.PlayRandom();
}

void SpineAnimatorPlayer::Start() {
  if (_playOnStart) Play();
}

void SpineEventHandler::Start() {
  auto* g = GetComponent<engine::skeleton::SkeletonGraphic>();
  // Listeners are attached after a successful load, because the animation state is used directly
  // from here on.
  if (!g || !g->Load()) return;
  auto token = Token();
  g->State()->onEvent.AddListener([this, token](const engine::skeleton::TrackEntry&, const engine::skeleton::EventData& e) {
    // Passes on the text of events with the configured name; others are ignored.
    if (*token && e.name == eventName) _onEventCalled.Invoke(e.text);
  });
  g->State()->onComplete.AddListener([this, token](const engine::skeleton::TrackEntry& t) {
    if (*token) _onAnimationEnd.Invoke(t.track);
  });
}
