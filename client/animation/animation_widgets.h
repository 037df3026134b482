#pragma once
// The skeletal animations of the screens: the formation screen's two characters, the
// main menu's mascot, the result page's winner and loser, and the match's goal banner
// with its letter-by-letter reveal and a shine sweeping across the word. They choose
// animation names and play them on the figures the screens carry.

#include <memory>
#include <string>
#include <vector>

#include "client/match_presentation/goal_animation.h"
#include "client/services/game_states.h"
#include "platform/engine/easing.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/skeleton/skeleton_graphic.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

using engine::skeleton::SkeletonGraphic;

// The name on track 0 of the figure, looping; false (logged) when the figure or the name is missing.
bool SetLoopingAnimation(SkeletonGraphic* graphic, const std::string& name);

// The two characters of the formation screen: each entry to a formation state draws
// a new pair of stances.
class FormationWidgetAnimationSpine : public engine::Component {
 public:
  engine::Ref<SkeletonGraphic> skeletonGraphicLeft, skeletonGraphicRight;
  std::vector<std::string> animationNameLeftList, animationNameRightList;

  void PlayAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static constexpr GAME_STATE States[] = {GAME_STATE::MATCHFOUND, GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE,
                                          GAME_STATE::SELECTFORMATION};
  bool subscribed_ = false;
};

// The main menu's mascot: it plays the starting animation its figure was given.
class MainMenuMaskotAnimation : public engine::Component {
 public:
  engine::Ref<SkeletonGraphic> skeletonGraphicAnimation;

  void PlayAnimation();
  // Starts every active effect of the mascot (a scene may bind it to an animation event).
  void ShowEffect();

 protected:
  void Awake() override;
  void Start() override { PlayAnimation(); }

 private:
  void AnimationStateEnd(const engine::skeleton::TrackEntry&) {}
};

// A result character: the winner celebrates, the loser hangs its head, each with one of
// six animations.
class WinLoseAnimation : public engine::Component {
 public:
  static constexpr int Variants = 6;
  engine::Ref<SkeletonGraphic> skeletonGraphicWin, skeletonGraphicLose;

  void Show(bool isWin);
  // "celebration<n>" or "defeat<n>".
  static std::string AnimationName(bool isWin, int n);
};

// The character of one player on the result page; shows the first active one beneath it.
class WinLoseAnimationController : public engine::Component {
 public:
  void Show(bool isWin);
};

// The goal banner: the groups whose side matches play their animations and effects,
// the letters of the word scale in one by one, then the whole word stands and a shine
// sweeps across it until the banner is hidden.
class GoalAnimationWidgetSpine : public GoalAnimationWidgetBase {
 public:
  std::shared_ptr<engine::Sequence> seqShow, seqShining;
  bool forceStop = false;
  std::vector<GoalAnimationHolder> animationGroups;
  engine::Ref<engine::ui::Text> textGoal;
  bool isTesting = false;
  engine::Ref<engine::ui::RectTransform> imgSHining;
  engine::ui::Vec2 startPos{-353, -10.838f}, endPos{330, -10.838f};
  float liveTimeShining = 0.8f, waitTimeShining = 1.2f;
  engine::Ease easingName = engine::Ease::OutBack;
  float liveTimeShowPerChild = 0.12f;
  bool useWaitTimePerChild = false;
  float waitTimePerChild = 0.05f;
  std::vector<engine::Ref<engine::ui::Text>> childTextGoal;

  void StartShining(bool val);
  void SetEnableTextGoal(bool on);
  bool Revealing() const { return revealing_; }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnToogleOn(bool goal) override;
  void OnToogleOff() override;
  void OnDestroy() override;

 private:
  engine::Routine Reveal();
  void ShowGroups(bool show);
  void StopReveal();
  engine::RoutineId reveal_{};
  bool revealing_ = false;
};
