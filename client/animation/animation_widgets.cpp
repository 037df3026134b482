/*
 * Picks animations at random for the characters and runs the goal banner. The formation and
 * win/lose characters choose a name and hand it to SetLoopingAnimation. On the banner, OnToogleOn
 * starts the Reveal routine, which scales the letters in one after another and then calls
 * StartShining; OnToogleOff ends both. These methods share forceStop, the routine's id and the two
 * sequences, and the order in which they are set, stopped and killed keeps an old reveal from
 * running on into a new one.
 */
#include "client/animation/animation_widgets.h"

#include <random>

#include "platform/engine/fx/particle_system.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace {

std::minstd_rand& Rng() {
  static std::minstd_rand rng{std::random_device{}()};
  return rng;
}

// A uniform index below `n` (n > 0).
size_t RandomBelow(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(Rng()); }

// This and the next two helpers accept null, so callers can pass a reference's Get() unchecked.
void SetScale(engine::Component* c, float s) {
  if (!c) return;
  if (auto* r = c->GetComponent<engine::ui::RectTransform>()) r->geometry.scale = {s, s};
}

void SetActive(engine::Component* c, bool on) {
  if (c) c->Owner().SetActive(on);
}

void MoveTo(engine::ui::RectTransform* r, engine::ui::Vec2 p) {
  if (r) r->geometry.anchoredPosition = p;
}

// The shine's anchored position from `from` to `to`.
engine::TweenPtr Move(engine::Ref<engine::ui::RectTransform> r, engine::ui::Vec2 from, engine::ui::Vec2 to,
                      double seconds) {
  return engine::tween::To(
      [r, from, to](float t) { MoveTo(r.Get(), from + (to - from) * t); }, 0, 1, seconds);
}

}  // namespace

bool SetLoopingAnimation(SkeletonGraphic* graphic, const std::string& name) {
  if (!graphic || !graphic->Load()) return false;
  if (!graphic->State()->SetAnimation(0, name, true)) {
    dflog::Error("no animation \"" + name + "\" in " + graphic->figure);
    return false;
  }
  graphic->Advance(0);  // posed now, before its next update draws it
  return true;
}

void FormationWidgetAnimationSpine::Start() {
  for (GAME_STATE s : States) GameStates::RegisterStates(s, CurrentState(this, &FormationWidgetAnimationSpine::PlayAnimation));
  subscribed_ = true;
  // Played once here, so the figures do not wait for a change of state to start moving.
  PlayAnimation();
}

void FormationWidgetAnimationSpine::OnDestroy() {
  if (!subscribed_) return;
  for (GAME_STATE s : States) GameStates::UnregisterStates(s, CurrentState(this, &FormationWidgetAnimationSpine::PlayAnimation));
  subscribed_ = false;
}

void FormationWidgetAnimationSpine::PlayAnimation() {
  // RandomBelow needs a non-empty list: for 0 its upper bound, 0 - 1, would wrap to the largest
  // size_t.
  if (animationNameLeftList.empty() || animationNameRightList.empty()) {
    dflog::Error("formation characters need at least one animation each");
    return;
  }
  const std::string& left = animationNameLeftList[RandomBelow(animationNameLeftList.size())];
  const std::string& right = animationNameRightList[RandomBelow(animationNameRightList.size())];
  SetLoopingAnimation(skeletonGraphicLeft.Get(), left);
  SetLoopingAnimation(skeletonGraphicRight.Get(), right);
}

void MainMenuMaskotAnimation::Awake() { skeletonGraphicAnimation = GetComponent<SkeletonGraphic>(); }

void MainMenuMaskotAnimation::PlayAnimation() {
  auto* g = skeletonGraphicAnimation.Get();
  if (!g || !g->Load()) return;
  // The token is captured by value and checked first, so a completion that arrives after this
  // component has gone does not touch `this`.
  g->State()->onComplete.AddListener([this, token = Token()](const engine::skeleton::TrackEntry& entry) {
    if (*token) AnimationStateEnd(entry);
  });
}

void MainMenuMaskotAnimation::ShowEffect() {
  for (auto* p : Owner().GetComponentsInChildren<engine::fx::ParticleSystem>())
    if (p->Owner().ActiveInHierarchy()) p->Play();
  dflog::Error("Check Start Animation");
}

// (true, 2) gives "celebration2" and (false, 1) gives "defeat1"; the figures must hold such names
// for 1 to Variants.
std::string WinLoseAnimation::AnimationName(bool isWin, int n) {
  return (isWin ? "celebration" : "defeat") + std::to_string(n);
}

void WinLoseAnimation::Show(bool isWin) {
  const int n = std::uniform_int_distribution<int>(1, Variants)(Rng());
  SkeletonGraphic* shown = (isWin ? skeletonGraphicWin : skeletonGraphicLose).Get();
  SetActive(skeletonGraphicWin.Get(), isWin);
  SetActive(skeletonGraphicLose.Get(), !isWin);
  if (!shown) return;
  shown->startingAnimation = AnimationName(isWin, n);
  // A figure that has started already would keep its old animation: play the new one now.
  if (shown->Loaded()) SetLoopingAnimation(shown, shown->startingAnimation);
}

// Only the first enabled animation that is active in the hierarchy plays; with none, nothing
// happens.
void WinLoseAnimationController::Show(bool isWin) {
  for (auto* a : Owner().GetComponentsInChildren<WinLoseAnimation>()) {
    if (!a->Enabled() || !a->Owner().ActiveInHierarchy()) continue;
    a->Show(isWin);
    return;
  }
}

void GoalAnimationWidgetSpine::ShowGroups(bool show) {
  for (auto& g : animationGroups) SetActive(g.graphic.Get(), show);
}

void GoalAnimationWidgetSpine::OnAwake() {
  ShowGroups(false);
  GoalAnimationWidgetBase::OnAwake();
  forceStop = false;
}

// Enabling plays the banner by itself only in test mode, as a scored goal; otherwise it waits for
// a call to OnToogleOn.
void GoalAnimationWidgetSpine::OnEnable() {
  if (!isTesting) return;
  ShowGroups(true);
  OnToogleOn(true);
}

void GoalAnimationWidgetSpine::OnDisable() {
  if (!isTesting) return;
  ShowGroups(false);
  OnToogleOff();
}

void GoalAnimationWidgetSpine::StopReveal() {
  // A banner shown again before the last reveal ended must not run two reveals at once.
  if (reveal_) StopRoutine(reveal_);
  // A stopped routine never reaches its own resets at the end of Reveal, so they are made here.
  reveal_ = 0;
  revealing_ = false;
}

void GoalAnimationWidgetSpine::OnToogleOn(bool goal) {
  forceStop = false;
  SetScale(textGoal.Get(), 0);
  MoveTo(imgSHining.Get(), startPos);
  // The routine is stopped before its sequence is killed: a kill counts as a finished letter, and
  // with forceStop already false the old reveal would go on to the next one.
  StopReveal();
  if (seqShow) seqShow->Kill();
  if (seqShining) seqShining->Kill();
  if (IsActiveAndEnabled()) reveal_ = StartRoutine(Reveal());
  for (auto& g : animationGroups) {
    SetActive(g.graphic.Get(), g.goal == goal);
    if (g.goal == goal) g.PlayRandom();
  }
}

engine::Routine GoalAnimationWidgetSpine::Reveal() {
  revealing_ = true;
  for (auto& letter : childTextGoal) {
    if (forceStop) continue;
    engine::Ref<engine::ui::RectTransform> rect = letter.Get() ? letter->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto seq = engine::tween::NewSequence();
    auto scale = engine::tween::To([rect](float v) { if (auto* r = rect.Get()) r->geometry.scale = {v, v}; }, 0, 1,
                                   liveTimeShowPerChild);
    scale->SetEase(easingName);
    seq->Append(scale);
    if (useWaitTimePerChild) seq->AppendInterval(waitTimePerChild);
    seq->SetLink(Token());
    seqShow = seq;
    // Killed (the banner hidden) counts as ended: the loop then skips the rest. The
    // condition holds a plain pointer (the frame keeps `seq`): a shared pointer captured
    // in a temporary of the co_await expression was released twice under gcc 12 (ASan).
    const engine::Tween* shown = seq.get();
    co_await engine::WaitUntil([shown] { return !shown->IsActive(); });
  }
  if (!forceStop) StartShining(true);
  revealing_ = false;
  // With no letters there is no earlier wait. Pausing a frame lets OnToogleOn store the id from
  // StartRoutine first; otherwise that could overwrite the 0 with the id of a finished routine.
  co_await engine::NextFrame();
  reveal_ = 0;
}

void GoalAnimationWidgetSpine::StartShining(bool val) {
  MoveTo(imgSHining.Get(), startPos);
  if (!val) return;
  SetEnableTextGoal(true);
  seqShining = engine::tween::NewSequence();
  // This short move from start to start puts the shine back at the beginning of each pass, since
  // the sweep leaves it at endPos. If the sweep and the wait after it took 1 s each, a pass would
  // last 0.01 + 0.3 + 1 + 1 = 2.31 s and the 60 passes about 139 s.
  seqShining->Append(Move(imgSHining, startPos, startPos, 0.01));
  seqShining->AppendInterval(0.3);
  seqShining->Append(Move(imgSHining, startPos, endPos, liveTimeShining));
  seqShining->AppendInterval(waitTimeShining);
  seqShining->SetLoops(60, engine::LoopType::Restart);
  seqShining->SetLink(Token());
  dflog::Info("Shining");
}

void GoalAnimationWidgetSpine::SetEnableTextGoal(bool on) {
  if (auto* t = textGoal.Get()) {
    t->Owner().SetActive(on);
    SetScale(t, 1);
  }
  // Switching off leaves the letters as they are, so OnToogleOff shrinks them itself.
  if (!on) return;
  for (auto& letter : childTextGoal) SetScale(letter.Get(), 0);
}

void GoalAnimationWidgetSpine::OnToogleOff() {
  // Set before the kill below, which ends Reveal's wait: the routine then finds the flag, skips
  // the remaining letters and does not start the shine.
  forceStop = true;
  ShowGroups(false);
  if (seqShow) seqShow->Kill();
  if (seqShining) seqShining->Kill();
  SetEnableTextGoal(false);
  for (auto& letter : childTextGoal) SetScale(letter.Get(), 0);
  StartShining(false);
}

void GoalAnimationWidgetSpine::OnDestroy() {
  for (auto* seq : {&seqShow, &seqShining}) {
    if (*seq) (*seq)->Kill();
    seq->reset();
  }
  GoalAnimationWidgetBase::OnDestroy();
}
