#include "client/match_play/game_page.h"

#include "client/match_presentation/info_widgets.h"

#include "client/match_play/small_match_widgets.h"

#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/match_play/flip_and_mirror.h"
#include "client/match_play/formation_widget.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/match_texts.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"

namespace {

void SetText(engine::ui::Text* t, const std::string& text) {
  if (t && t->GetText() != text) t->SetText(text);
}

// The nickname the match's setup gives a side (the data that side brings at its arrival step).
std::string SetUpName(const QuantumSimulation& game, int slot) {
  for (const replay::LoggedPlayer& p : game.Log().Players)
    if (p.Slot == slot)
      if (const std::optional<RuntimePlayer> r = RuntimePlayer::FromByteArray(p.Data); r && r->Nickname) return *r->Nickname;
  return {};
}

bool IsPassAndPlay() {
  GameManager* gm = GameManager::Existing();
  return gm && gm->recentMatch.gameData.matchType == MatchType::passandplay;
}

}  // namespace

void GamePage::OnAwake() {
  if (!timedMatch) timedMatch = GetComponent<TimeBasedGameplay>();
  const bool local = IsPassAndPlay() || (QuantumSimulation::Default() && QuantumSimulation::Default()->Mode == TestMode::LocalPlay);
  // The chat side belongs to a match in a room (the runner learns it is online only later).
  const GameManager* gm = GameManager::Existing();
  const bool inRoom = gm && !gm->recentMatch.roomName.empty() && !IsPassAndPlay();
  for (auto* b : {emojiBtn.Get(), chatBtn.Get()})
    if (b) b->Owner().SetActive(inRoom);
  dflog::Info(std::string("SetEmoji : ") + (local ? "false" : "True"));
  if (engine::ui::Button* home = __homeButton.Get()) {
    // Leaving a match on this phone is the player's own affair; in a room only a watcher
    // and a tester are offered the way out (the runner may still call a room's match local here).
    const bool spectating = gm && gm->recentMatch.isSpectating;
    const PlayerData* me = MainUser::GetPlayerData();
    const bool show = (local && !inRoom) || IsPassAndPlay() || spectating || (me && me->IsTester());
    home->Owner().SetActive(show);
    if (show) home->onClick.AddListener([this] { HandleHomeButton(); });
  }
  if (engine::ui::Button* rules = _rulesButton.Get()) rules->onClick.AddListener([this] { HandleRulesButton(); });
  if (engine::ui::Button* chat = chatBtn.Get()) chat->onClick.AddListener([this] { HandleChatButton(); });
  if (engine::ui::Toggle* t = __curveShotToogle.Get()) {
    // Someone who only watches has no shot to curve.
    if (GameManager::Existing() && GameManager::Existing()->recentMatch.isSpectating) t->Owner().SetActive(false);
    t->SetInteractable(false);
    t->onValueChanged.AddListener([this](bool on) { HandleCurveShotToggle(on); });
  }
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) { HandleMatchPhaseChange(e.Match); });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView,
                                   [this](QuantumSimulation& game) { HandleUpdateView(game); });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::GameResynced, [this](QuantumSimulation& game) {
    dflog::Info("Game Resynced - Game Page Updating");
    SetGameplayUI(game.RunningConfig());
    if (const Match* m = game.CurrentMatch()) {
      UpdateScore(m->Players[0].Score, m->Players[1].Score);
      // A copy that joins a match under way sees no kick-off of its own.
      if (m->Phase >= MatchPhase::MatchStart) {
        kickedOff_ = true;
        ShowTurnText();
      }
    }
  });
  QuantumEvents::Subscribe<EventBallTouchingTheWallEvent>(this, [this](const EventBallTouchingTheWallEvent& e) {
    engine::ui::Toggle* t = __curveShotToogle.Get();
    if (t) t->SetInteractable(e.isClose != 0);
    if (e.isClose == 0) {
      if (QuantumInput* in = input.Get(); in && in->CurveShot()) in->SetCurveShot(false);
      if (t) t->SetIsOnWithoutNotify(false);
    }
  });
  QuantumEvents::Subscribe<EventGameplayChange>(this, [this](const EventGameplayChange&) {
    if (QuantumSimulation* game = QuantumSimulation::Default())
      if (const Match* m = game->CurrentMatch()) UpdateScore(m->Players[0].Score, m->Players[1].Score);
  });
  QuantumEvents::Subscribe<EventPlayerReady>(this, [this](const EventPlayerReady& e) { SetPlayerTurn(e.PlayerRef); });
  GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState(this, &GamePage::OnShowResult));
  UpdateScore(0, 0);
  match_play::MatchCamera::SetCovers([this] { return ShownCovers(); });
}

std::vector<engine::ui::Rect> GamePage::ShownCovers() const {
  std::vector<engine::ui::Rect> out;
  for (const auto& cover : stadiumCovers)
    if (const engine::GameObject* o = cover.Get(); o && o->ActiveInHierarchy()) out.push_back(engine::ui::WorldRectOf(*o));
  // A watcher's commentator panel, opened over the page when the match starts.
  if (UI_Manager* ui = UI_Manager::Instance())
    if (auto* commentator = ui->GetWidget<ComentatorWidget>())
      if (const engine::GameObject* box = commentator->Owner().Find("CommentatorPanel"); box && engine::ui::IsShown(*box))
        out.push_back(engine::ui::WorldRectOf(*box));
  return out;
}

void GamePage::OnEnable() {
  completed_ = QuantumSimulation::OnMatchCompletedEvent().AddListener([this](const WinLossPageData&) { SetEnabled(false); });
}

void GamePage::OnDisable() {
  QuantumSimulation::OnMatchCompletedEvent().RemoveListener(completed_);
  completed_ = 0;
}

void GamePage::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  match_play::MatchCamera::SetCovers(nullptr);
  GameStates::UnregisterStates(GAME_STATE::RESULT, CurrentState(this, &GamePage::OnShowResult));
}

void GamePage::OnShowResult() {
  // Only this page's subscriptions go: the result page and the other views keep theirs.
  QuantumEvents::UnsubscribeOwner(this);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
}

void GamePage::SetPlayerTurn(PlayerRef player) {
  if (player.Slot() == 0) _playerTurnStatus = PlayerTurnStatus::p1Turn;
  else if (player.Slot() == 1) _playerTurnStatus = PlayerTurnStatus::p2Turn;
  ShowTurnText();
}

void GamePage::ShowTurnText() {
  const auto name = [](engine::ui::Text* t, const char* fallbackKey) {
    return t && !t->GetText().empty() ? t->GetText() : Localize(fallbackKey);
  };
  // Before kick-off (players arriving, the first formation chosen) it is nobody's turn yet,
  // though the ready players move the turn status that picks the running timer.
  std::string who;
  if (kickedOff_ && _playerTurnStatus == PlayerTurnStatus::p1Turn) who = name(__player1Name.Get(), "Ui.Player1");
  else if (kickedOff_ && _playerTurnStatus == PlayerTurnStatus::p2Turn) who = name(__player2Name.Get(), "Ui.Player2");
  std::string text;
  if (!who.empty()) {
    text = Localize("GameplayHandler.PlayerTurn");
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, who);
  }
  SetText(_turnText.Get(), text);
}

void GamePage::UpdateScore(int p1, int p2) {
  SetText(__player1Score.Get(), std::to_string(p1));
  SetText(__player2Score.Get(), std::to_string(p2));
}

std::vector<std::string> GamePage::MatchRules(const RuntimeConfig& config) {
  const auto seconds = [](Fixed f) { return std::to_string(f.Raw >> 16); };
  std::vector<std::string> rules;
  if (static_cast<Gameplay>(config.GameplayConfig.Gameplay) == Gameplay::RegularTime) {
    rules.push_back(FormatText(Localize("Match.Rules.RegularTime"), {seconds(config.GameplayConfig.MatchTimerDuration)}));
  } else {
    rules.push_back(FormatText(Localize("Match.Rules.GoalToWin"), {std::to_string(config.GameplayConfig.goalToWin)}));
  }
  if (config.TurnTimerEnabled) rules.push_back(FormatText(Localize("Match.Rules.TurnLasts"), {seconds(config.TurnTimerDuration)}));
  rules.push_back(Localize("Match.Rules.HowToShoot"));
  rules.push_back(Localize("Match.Rules.ShortPull"));
  if (config.MaxTurnDisconnectTimerEnabled)
    rules.push_back(FormatText(Localize("Match.Rules.AwayLoses"), {seconds(config.MaxTurnDisconnectTimerDuration)}));
  return rules;
}

void GamePage::HandleRulesButton() {
  QuantumSimulation* game = QuantumSimulation::Default();
  UI_Manager* ui = UI_Manager::Instance();
  if (!game || !ui) return;
  ui->AddWidget(Widget_ID::RulesWidget, RulesWidget::Container{MatchRules(game->RunningConfig())});
}

void GamePage::SetPlayerInfo(const std::string& p1, const std::string& p2) {
  const bool changed = (__player1Name && __player1Name->GetText() != p1) || (__player2Name && __player2Name->GetText() != p2);
  SetText(__player1Name.Get(), p1);
  SetText(__player2Name.Get(), p2);
  if (changed) ShowTurnText();  // the turn line names the player
}

void GamePage::SetGameplayUI(const RuntimeConfig& config) {
  const Gameplay mode = config.GameplayConfig.GetGameplay();
  dflog::Info("gameplay " + std::to_string(static_cast<int>(mode)) + " goals " + std::to_string(config.GameplayConfig.goalToWin));
  if (mode == Gameplay::GoalToWin)
    SetText(__goalToWin.Get(), showGoalCount ? std::to_string(config.GameplayConfig.goalToWin) + " " +
                                                   Localize("GameplayHandler.GoalToWin")
                                             : Localize("GameplayHandler.ScoreToWin"));
  if (engine::ui::Text* t = __deadlineText.Get()) t->Owner().SetActive(config.DeadlineEnabled);
  for (auto& o : penaltyTurnCycles)
    if (engine::GameObject* g = o.Get()) g->SetActive(mode == Gameplay::Penalty);
}

void GamePage::HandleChatButton() {
  chatFolded_ = !chatFolded_;
  if (chatFolded_) {
    FoldChatPanels();
  } else {
    // Only what the button hid comes back: a panel the match keeps off (a watcher's chat) stays off.
    for (auto& panel : folded_)
      if (engine::GameObject* o = panel.Get()) o->SetActive(true);
    folded_.clear();
  }
  match_play::MatchCamera::Refit();
}

void GamePage::FoldChatPanels() {
  for (auto& panel : chatPanels)
    if (engine::GameObject* o = panel.Get(); o && o->ActiveSelf()) {
      o->SetActive(false);
      folded_.push_back(panel);
    }
}

void GamePage::HandleHomeButton() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::ConfirmExitGame, {});
}

bool GamePage::StepBack() {
  engine::ui::Button* home = __homeButton.Get();
  if (home && engine::ui::IsShown(home->Owner()) && home->IsInteractable()) HandleHomeButton();
  return true;
}

void GamePage::HandleCurveShotToggle(bool on) {
  if (QuantumInput* in = input.Get()) {
    in->SetCurveShot(on);
    dflog::Info(std::string("Curve Shot is: ") + (in->CurveShot() ? "True" : "False"));
  }
}

void GamePage::HandleMatchPhaseChange(const Match& m) {
  switch (m.Phase) {
    case MatchPhase::MatchStart:
      kickedOff_ = true;
      SetPlayerTurn(PlayerRef::FromSlot(m.TurnData.StartingPlayer));
      if (QuantumSimulation* game = QuantumSimulation::Default()) {
        FaceTheLocalSide(*game);
        SetGameplayUI(game->RunningConfig());
        StartTimedMatch(*game, m.GameplayInfo.CurrentMode);
      }
      break;
    case MatchPhase::RoundStart:
    case MatchPhase::TurnStart:
      kickedOff_ = true;
      SetPlayerTurn(m.TurnData.Player);
      break;
    case MatchPhase::TurnEnd:
      if (engine::ui::Toggle* t = __curveShotToogle.Get()) {
        t->SetInteractable(false);
        t->SetIsOnWithoutNotify(false);
      }
      if (QuantumInput* in = input.Get(); in && in->CurveShot()) in->SetCurveShot(false);
      break;
    case MatchPhase::RoundEnd:
      if (m.GameplayInfo.CurrentMode != Gameplay::Penalty) UpdateScore(m.Players[0].Score, m.Players[1].Score);
      _playerTurnStatus = PlayerTurnStatus::betweenTurns;
      ShowTurnText();
      break;
    case MatchPhase::EndOfRoundFormationSelect:
      formationSent_ = false;
      break;
    default:
      break;
  }
}

void GamePage::FaceTheLocalSide(const QuantumSimulation& game) {
  const bool second = game.IsOnline() && game.OnlineSlot() == 1;
  if (FlipAndMirror* f = flipAndMirror.Get()) f->FlipAndMirrorMainCamera(second, second);
  if (second != sidesSwapped_) SwapHudSides();
}

// The first player's name, score and timer go to the right and the second's to the left:
// each side's texts, ring and colour change places, and so do the texts already shown.
void GamePage::SwapHudSides() {
  sidesSwapped_ = !sidesSwapped_;
  const auto swapTexts = [](engine::Ref<engine::ui::Text>& a, engine::Ref<engine::ui::Text>& b) {
    if (a && b) {
      const std::string first = a->GetText();
      a->SetText(b->GetText());
      b->SetText(first);
    }
    std::swap(a, b);
  };
  swapTexts(__player1Name, __player2Name);
  swapTexts(__player1Score, __player2Score);
  swapTexts(__player1ShotTimerText, __player2ShotTimerText);
  const auto swapColours = [](engine::ui::Image* a, engine::ui::Image* b) {
    if (a && b) std::swap(a->color, b->color);
  };
  swapColours(__player1ShotTimer.Get(), __player2ShotTimer.Get());
  std::swap(__player1ShotTimer, __player2ShotTimer);
  swapColours(__player1Badge.Get(), __player2Badge.Get());
}

void GamePage::StartTimedMatch(QuantumSimulation& game, Gameplay mode) {
  TimeBasedGameplay* timed = timedMatch.Get();
  if (!timed || mode != Gameplay::RegularTime || timed->IsEnable()) return;
  // A local match is its own room: it writes the start time a room's creator would.
  if (game.Mode == TestMode::LocalPlay && !game.RoomProperty(TimeBasedGameplay::timeKey))
    game.SetRoomProperty(TimeBasedGameplay::timeKey, game.RoomTimestamp());
  timed->serverTimestamp = [] { return QuantumSimulation::Default() ? QuantumSimulation::Default()->RoomTimestamp() : 0; };
  timed->roomProperty = [](const std::string& key) {
    return QuantumSimulation::Default() ? QuantumSimulation::Default()->RoomProperty(key) : std::nullopt;
  };
  timed->cd = static_cast<double>(game.RunningConfig().GameplayConfig.MatchTimerDuration.Raw) / 65536.0;
  // Online both phones count down from one start kept in the match's room.
  if (game.IsOnline() && TimeBasedGameplay::roomCountDown)
    timed->remainingInRoom = TimeBasedGameplay::roomCountDown(TimeBasedGameplay::timeKey, timed->cd);
  timed->SetEnable(true);
  timed->Initialize();
  // Its line lies under the HUD: the stadium makes room for it once, before play starts.
  match_play::MatchCamera::Refit();
}

void GamePage::ShowTimer(engine::ui::Image* ring, engine::ui::Text* text, bool running, float fraction, float remaining) {
  if (ring) ring->SetFillAmount(running ? fraction : 1);
  SetText(text, running ? match_texts::TurnTimer(remaining) : std::string());
}

void GamePage::HandleUpdateView(QuantumSimulation& game) {
  Frame* f = game.Predicted();
  if (!f) return;
  const Match& m = rules::GetMatch(*f);
  const float rate = static_cast<float>(game.UpdateRate());
  const float duration = static_cast<float>(game.RunningConfig().GetTurnTimerDurationTicks(*f));
  const float remaining = (duration - static_cast<float>(m.TurnData.TimerTicks)) / rate;
  const float fraction = duration > 0 ? remaining / (duration / rate) : 0;
  ShowTimer(__player1ShotTimer.Get(), __player1ShotTimerText.Get(), _playerTurnStatus == PlayerTurnStatus::p1Turn, fraction, remaining);
  ShowTimer(__player2ShotTimer.Get(), __player2ShotTimerText.Get(), _playerTurnStatus == PlayerTurnStatus::p2Turn, fraction, remaining);
  // What the call shows while the panels are folded (a video place as the other side
  // arrives) waits with them for the unfold.
  if (chatFolded_) FoldChatPanels();
  // Something over the stadium came or went (a line under the HUD, a watcher's panel):
  // the stadium makes way for it, or takes the room back.
  if (std::vector<engine::ui::Rect> covers = ShownCovers(); covers != coversSeen_) {
    coversSeen_ = std::move(covers);
    match_play::MatchCamera::Refit();
  }

  if (m.Phase == MatchPhase::EndOfRoundFormationSelect) {
    const int seconds = static_cast<int>(rules::GetFormationSelectCountdown(*f, m).Raw >> 16);
    UI_Manager* ui = UI_Manager::Instance();
    if (FormationWidget* w = ui ? ui->GetWidget<FormationWidget>() : nullptr) w->UpdateTimer(match_texts::FormationTimer(seconds));
    // The choice goes once when the countdown runs out, not on every frame after it.
    if (seconds == 0 && !formationSent_) {
      formationSent_ = true;
      QuantumSimulation::ApplyFormation(GameManager::selectedFormation);
    }
  }

  // A side's data reaches the frames with the first steps: until then the name the match
  // was set up with stands for it, and a side named nowhere is numbered.
  std::string names[2] = {Localize("Ui.Player1"), Localize("Ui.Player2")};
  bool arrived[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    if (const RuntimePlayer* p = static_cast<const RuntimePlayer*>(f->GetPlayerData(i)); p && p->Nickname && !p->Nickname->empty()) {
      names[i] = *p->Nickname;
      arrived[i] = true;
    } else if (std::string set = SetUpName(game, i); !set.empty()) {
      names[i] = std::move(set);
    }
  }
  SetPlayerInfo(names[0], names[1]);
  if (!hasSet && arrived[0] && !PlayerSettings::LocalPlayerID().empty()) {
    hasSet = true;
    dflog::Info("chat side: " + names[0] + " / " + PlayerSettings::LocalPlayerID());
  }
  if (game.RunningConfig().DeadlineEnabled)
    SetText(__deadlineText.Get(), match_texts::Deadline(rules::GetDeadlineTimer(*f, m.TurnData)));
  if (TimeBasedGameplay* timed = timedMatch.Get(); timed && timed->IsEnable()) {
    timed->UpdateGame();
    // Once the time is up the line goes rather than keep its last second.
    if (timed->remaining <= 0)
      if (engine::ui::Text* t = timed->_timerText.Get())
        if (engine::GameObject* panel = t->Owner().Parent()) panel->SetActive(false);
  }
}
