#pragma once
// The in-match page ("Game"): both players' names and scores, the turn timer of
// the player on turn (a ring that empties and "MM:SS"), whose turn it is, the
// goals to win, the match deadline, the penalty marks, the curve-shot toggle and
// home (which asks before leaving the match). It follows the match through the
// runner's events and view updates and drives the formation countdown between
// rounds.

#include <string>
#include <vector>

#include "client/match_play/global_game_manager.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "simulation/state/runtime_config.h"

class FlipAndMirror;
class QuantumInput;
class TimeBasedGameplay;
class QuantumSimulation;
struct WinLossPageData;

class GamePage : public Page {
 public:
  engine::Ref<QuantumInput> input;
  engine::Ref<engine::ui::Button> __homeButton, emojiBtn, chatBtn;
  engine::Ref<engine::ui::Button> _rulesButton;  // opens the rules of the match being played
  engine::Ref<engine::ui::Toggle> __curveShotToogle;
  engine::Ref<engine::ui::Text> __player1Name, __player1Score, __player1ShotTimerText;
  engine::Ref<engine::ui::Text> __player2Name, __player2Score, __player2ShotTimerText;
  engine::Ref<engine::ui::Image> __player1ShotTimer, __player2ShotTimer;
  engine::Ref<engine::ui::Image> __player1Badge, __player2Badge;  // each side's colour beside its name
  // Turns the stadium for the second player of an online match, whose own goal then lies
  // where the first player's does; the HUD's two sides change places with it.
  engine::Ref<FlipAndMirror> flipAndMirror;
  engine::Ref<engine::ui::Text> __goalToWin, __deadlineText, _turnText;
  std::vector<engine::Ref<engine::GameObject>> penaltyTurnCycles;
  // The countdown of a match against the clock ("Match end in ..."), from the room's start time.
  engine::Ref<TimeBasedGameplay> timedMatch;
  // What of the page lies over the stadium (the HUD's back, the buttons): the stadium
  // camera keeps the stadium clear of those shown.
  std::vector<engine::Ref<engine::GameObject>> stadiumCovers;
  // The side panels of an online match (its chat, its call): the chat button folds those
  // shown away, giving the stadium their room, and opens them again.
  std::vector<engine::Ref<engine::GameObject>> chatPanels;
  // Whether the goal-count line shows the match's count ("3 goals to win"): a match that
  // ends some other way (the guided tour's, with its coach) reads "Score to Win" there.
  bool showGoalCount = true;

  PlayerTurnStatus TurnStatus() const { return _playerTurnStatus; }
  void SetPlayerTurn(PlayerRef player);
  void UpdateScore(int player1Score, int player2Score);
  void SetPlayerInfo(const std::string& p1Name, const std::string& p2Name);
  void SetGameplayUI(const RuntimeConfig& config);
  void HandleHomeButton();
  // The phone's back key in a match asks the Home button's leave question (where that
  // button is offered and not cooling down); it never steps out of the match otherwise.
  bool StepBack() override;
  void HandleRulesButton();
  // The rules of a match played with these settings, one line each.
  static std::vector<std::string> MatchRules(const RuntimeConfig& config);
  void HandleCurveShotToggle(bool on);
  void HandleChatButton();
  bool ChatFolded() const { return chatFolded_; }
  void HandleUpdateView(QuantumSimulation& game);

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleMatchPhaseChange(const Match& m);
  void ShowTimer(engine::ui::Image* ring, engine::ui::Text* text, bool running, float fraction, float remaining);
  void OnShowResult();
  void ShowTurnText();
  void StartTimedMatch(QuantumSimulation& game, Gameplay mode);
  // The view of the side this phone plays: the second player's half turned, the HUD with it.
  void FaceTheLocalSide(const QuantumSimulation& game);
  void SwapHudSides();
  std::vector<engine::ui::Rect> ShownCovers() const;

  bool hasSet = false;
  PlayerTurnStatus _playerTurnStatus = PlayerTurnStatus::p1Turn;
  engine::ListenerId completed_ = 0;
  bool formationSent_ = false;
  // The match has begun (its start, a round's or a turn's seen, or joined under way).
  bool kickedOff_ = false;
  bool sidesSwapped_ = false;
  void FoldChatPanels();
  bool chatFolded_ = false;
  std::vector<engine::Ref<engine::GameObject>> folded_;  // the panels the chat button hid
  std::vector<engine::ui::Rect> coversSeen_;  // what the stadium was last fitted around
};
