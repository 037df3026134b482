/*
 * Runs the matchmaking screen from the search to the loaded match scene, or back to the main menu
 * on a cancel. OnStart hooks three game states: match found starts the preparation bar, in-game
 * loads the scene, and cancel unwinds everything. OnToggle resets the screen for each new search.
 * The _leavingMatch flag links the back button with the cancel state: it blocks a second press and
 * tells CancelMatch whether this player asked to leave. Long waits run as routines, which
 * OnCancelMatch stops together.
 */
#include "client/lobby_pages/match_making_page.h"

#include <cmath>

#include "client/assets/asset_holder_manager.h"
#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/prize_display.h"
#include "client/lobby_pages/watcher_count.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/rooms/room_client.h"
#include "client/services/text_format.h"

namespace {

// Points into the GameManager's own record, so changes made through it are seen by the whole match
// code. It is null while there is no manager, and callers have to test for that.
RecetMatch* Recent() {
  GameManager* manager = GameManager::Existing();
  return manager ? &manager->recentMatch : nullptr;
}

bool Watching() {
  const RecetMatch* recent = Recent();
  return recent && recent->isSpectating;
}

// An element the layout did not bind is skipped, so a screen may leave some of them out.
void SetText(engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.Get()) t->SetText(value);
}

void SetShown(engine::Ref<engine::GameObject>& object, bool on) {
  if (auto* o = object.Get()) o->SetActive(on);
}

// The prize panel shows itself through its own component (it writes the local
// player's prize); a bare object is only shown or hidden.
void ShowPrizePanel(engine::Ref<engine::GameObject>& panel, bool on) {
  engine::GameObject* o = panel.Get();
  if (!o) return;
  if (auto* display = o->GetComponent<PrizeDisplay>()) {
    display->Show(on);
    return;
  }
  o->SetActive(on);
}

// The loading overlay is added and removed under this one tag; the two uses must match for the
// removal to find it.
constexpr const char* kLoadingTag = "CancelingMatch";

LumoraRtcChatManager* GlobalChat() {
  RtcChannelChatManager* channels = RtcChannelChatManager::Existing();
  return channels ? channels->globalChatManager.Get() : nullptr;
}

}  // namespace

void MatchMakingPage::OnStart() {
  GameStates::RegisterStates(GAME_STATE::MATCHFOUND, CurrentState(this, &MatchMakingPage::OnMatchFound));
  GameStates::RegisterStates(GAME_STATE::CANCELMATCH, CurrentState(this, &MatchMakingPage::OnCancelMatch));
  GameStates::RegisterStates(GAME_STATE::INGAME, CurrentState(this, &MatchMakingPage::LoadGame));
  if (auto* back = _backButton.Get()) back->onClick.AddListener([this] { OnBackButtonClicked(); });
  if (auto* again = _tryAGainButton.Get()) again->onClick.AddListener([this] { OnTryAgainClicked(); });
  // The loading bar shows how far the match has loaded: a finger does not move it.
  if (auto* bar = _loadingBar.Get()) bar->SetInteractable(false);
}

// Mirrors OnStart: the same state, object and method must be named again, or a state change could
// call into a destroyed page.
void MatchMakingPage::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::MATCHFOUND, CurrentState(this, &MatchMakingPage::OnMatchFound));
  GameStates::UnregisterStates(GAME_STATE::CANCELMATCH, CurrentState(this, &MatchMakingPage::OnCancelMatch));
  GameStates::UnregisterStates(GAME_STATE::INGAME, CurrentState(this, &MatchMakingPage::LoadGame));
}

void MatchMakingPage::SetBackUsable(bool on) {
  if (auto* back = _backButton.Get()) back->SetInteractable(on);
}

std::string MatchMakingPage::StatusLine() const {
  const auto* t = _matchInfoText.Get();
  return t ? t->GetText() : std::string();
}

void MatchMakingPage::OnToggle(bool on, const StateData&) {
  // Update and LoadGame check this flag, so a hidden page neither animates nor loads a scene.
  shown_ = on;
  if (auto* spin = scrollImage.Get()) spin->Owner().SetActive(on);
  if (!on) return;
  _leavingMatch = false;
  OnProcessing = true;
  SetText(_matchIDText, "");
  SetText(_matchInfoText, Localize("Page.MatchMakingMenu"));
  ShowPrizePanel(_betInGame, false);
  UpdateLoadingBar(0);
  _playerData.clear();
  // The two-string overload only writes the labels and leaves _playerData empty, as cleared just
  // above.
  UpdatePlayerLable(PlayerSettings::LocalPlayerID(), kAnonymous);
  SetShown(_loadingPanel, false);
  const RecetMatch* recent = Recent();
  const MatchType type = recent ? recent->gameData.matchType : MatchType::none;
  // In a tournament the player cannot back out of the search from this screen.
  SetBackUsable(type != MatchType::tournament);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->ClearAllWidgets();
  dflog::Info("match making created for type: " + std::string(MatchTypeName(type)) +
              " | gameID: " + (recent ? recent->gameData.gameID : std::string()) +
              " | SPECTATOR: " + (Watching() ? "True" : "False"));
}

void MatchMakingPage::Update() {
  if (!shown_) return;
  if (auto* spin = scrollImage.Get()) {
    float& turn = spin->geometry.rotation;
    // At 90 degrees per second a frame of 0.02 s turns the image by 1.8 degrees, and a full turn
    // takes 4 seconds. The fmod keeps the angle below 360 instead of letting it grow for as long
    // as the search lasts.
    turn = static_cast<float>(std::fmod(turn + kSpinDegreesPerSecond * engine::Time::DeltaTime(), 360.0));
  }
  rooms::RoomClient* client = NetworkLinks::Client();
  const rooms::Room* room = client ? client->CurrentRoom() : nullptr;
  // The watcher count is hidden outside a room, as there is nobody to count.
  if (auto* t = _watchingText.Get()) {
    t->Owner().SetActive(room != nullptr);
    if (room) t->SetText(FormatText(Localize("Ui.WatchingCount"), {std::to_string(WatcherCount(*room))}));
  }
}

void MatchMakingPage::OnMatchFound() {
  const RecetMatch* recent = Recent();
  const std::string stadium = recent ? recent->gameData.stadium : std::string();
  dflog::Error("Match found on stadium: " + stadium);
  // The asset label is chosen from the stadium here, ahead of LoadGame, which starts loading the
  // match scene.
  LumoraVessaAssetHolderManager::CurrentAssetLabel = LumoraVessaAssetHolderManager::MatchLabel(stadium);
  if (LumoraRtcChatManager* global = GlobalChat()) {
    // Automatic connection is switched off before leaving the global chat, so it is not on when
    // the channel drops. CancelMatch turns it on again and recreates the chat.
    global->autoConnect = false;
    global->Leave();
  }
  SetMatchObject("Page.MatchMakingMenu.MatchFound", false, true);
  StartRoutine(Prepare());
}

// Moves the bar while the match is prepared. The countdown falls and the bar rises by the same
// step, a tenth of the frame time: a frame of 0.02 s moves both by 0.002. It ends at zero or on
// the cancel state, and OnCancelMatch also stops it from outside.
engine::Routine MatchMakingPage::Prepare() {
  UpdateLoadingText("Page.MatchMakingMenu.PrepareGame", true);
  SetShown(_loadingPanel, true);
  while (_countDown > 0 && GameStates::currentState != GAME_STATE::CANCELMATCH) {
    const float step = 0.1f * static_cast<float>(engine::Time::DeltaTime());
    _countDown -= step;
    if (auto* bar = _loadingBar.Get()) UpdateLoadingBar(bar->Value() + step);
    co_await engine::NextFrame();
  }
}

void MatchMakingPage::LoadGame() {
  // The match scene of this road only: other roads into a match load their own.
  if (!shown_) return;
  UpdateLoadingText("Page.MatchMakingMenu.LoadingGame", true);
  UpdateLoadingBar(0);
  StartRoutine(LoadMatchScene());
}

// Loads the scene and copies its progress to the bar once per frame. If no load could be started
// it ends quietly, and OnGameLoaded, the hook for derived pages, is not called.
engine::Routine MatchMakingPage::LoadMatchScene() {
  auto load = GameManager::LoadScene(sceneName, true);
  if (!load) co_return;
  while (!load->IsDone()) {
    UpdateLoadingBar(load->Progress());
    co_await engine::WaitForEndOfFrame();
  }
  OnGameLoaded();
}

void MatchMakingPage::SetMatchDetails(const CreateMatchAnswer& response) {
  if (RecetMatch* recent = Recent()) recent->matchId = response.id;
  SetText(_matchIDText, FormatText(Localize("Ui.MatchNumber"), {response.id}));
  SetPrizeInfo(response.playerOneAmount, response.playerTwoAmount);
}

// The first amount goes to player 0 and the second to player 1. A list with fewer than two players
// is left untouched, so prizes set before both players are known are not stored in it.
void MatchMakingPage::SetPrizeInfo(float p1Amount, float p2Amount) {
  auto setPrizes = [p1Amount, p2Amount](std::vector<PlayerMatchData>& players) {
    if (players.size() < 2) return;
    players[0].prize = p1Amount;
    players[1].prize = p2Amount;
  };
  setPrizes(_playerData);
  // The match's own players too: the prize panel shows the local player's prize from there.
  if (RecetMatch* recent = Recent(); recent && recent->matchRequest) setPrizes(recent->matchRequest->players);
  ShowPrize();
}

// Hides the prize panel from spectators and when the local player's prize is exactly 0. The match
// record is asked first, then the page's own list; if neither knows a local player, the panel is
// shown to anyone who is not watching.
void MatchMakingPage::ShowPrize() {
  const RecetMatch* recent = Recent();
  const PlayerMatchData* local = recent ? recent->LocalPlayer() : nullptr;
  if (!local) {
    for (const auto& p : _playerData)
      if (p.isLocal) local = &p;
  }
  // The local pointer may still be null here, and then noPrize is false.
  const bool noPrize = local && local->prize == 0;
  ShowPrizePanel(_betInGame, !noPrize && !Watching());
}

// Missing players get placeholders: an empty list shows the local player's ID against "?", and a
// single entry shows that name against "?".
void MatchMakingPage::UpdatePlayerLable(const std::vector<PlayerMatchData>& playerData) {
  _playerData = playerData;
  const std::string p1 = playerData.empty() ? PlayerSettings::LocalPlayerID() : playerData[0].userName;
  const std::string p2 = playerData.size() > 1 ? playerData[1].userName : "?";
  UpdatePlayerLable(p1, p2);
}

void MatchMakingPage::UpdatePlayerLable(const std::string& p1Name, const std::string& p2Name) {
  SetText(_p1NameText, p1Name);
  SetText(_p2NameText, p2Name);
}

void MatchMakingPage::UpdateLoadingText(const std::string& text, bool useLocalizedKey, const std::string& extensionText) {
  // The key alone is looked up: the extension (a count) is no part of it.
  SetText(_loadingText, (useLocalizedKey ? Localize(text) : text) + extensionText);
}

void MatchMakingPage::UpdateLoadingBar(float value) {
  // Set without notifying, so moving the bar from code does not trigger its value listeners.
  if (auto* bar = _loadingBar.Get()) bar->SetValueWithoutNotify(value);
}

void MatchMakingPage::SetMatchObject(const std::string& title, bool /*rejoin*/, bool useLanguageKey) {
  SetText(_matchInfoText, useLanguageKey ? Localize(title) : title);
  // Once a match is announced, only a spectator can still use the back button.
  SetBackUsable(Watching());
}

void MatchMakingPage::OnBackButtonClicked() {
  dflog::Error(std::string("OnBackButtonClicked: ") + (_leavingMatch ? "True" : "False"));
  if (_leavingMatch) return;
  _leavingMatch = true;
  StartRoutine(CancelBroadcast());
}

// Waits up to 30 seconds for a room and then sends the cancel once. With a fixed step of 0.02 s
// that is about 1500 tries. Sending does not close the page itself: that follows when the cancel
// state reaches OnCancelMatch.
engine::Routine MatchMakingPage::CancelBroadcast() {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData("Widget.Loading.CancelingMatch", LoadingWidget::LoadingType::WaitingOpponent,
                                             kLoadingTag));
  bool sent = false;
  for (double left = kCancelWaitSeconds; left > 0;) {
    rooms::RoomClient* client = NetworkLinks::Client();
    if (client && client->InRoom()) {
      if (NetworkLinks::cancelMatch) NetworkLinks::cancelMatch();
      dflog::Error("broadcast sent");
      sent = true;
      break;
    }
    const double step = engine::Time::FixedDeltaTime();
    co_await engine::WaitForSecondsRealtime(step);
    left -= step;
  }
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string(kLoadingTag));
  // No room was reached: nothing to cancel, and the button works again.
  if (!sent) _leavingMatch = false;
}

void MatchMakingPage::OnCancelMatch() {
  // This may stop CancelBroadcast before it reaches its own clean-up, so the overlay is removed
  // here as well.
  StopAllRoutines();
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string(kLoadingTag));
  SetBackUsable(true);
  CancelMatch();
}

// Returns everything to the menu state. The pop-up and status line appear only if _leavingMatch
// was still false, meaning the cancel did not come from this player's back button. The flag then
// stays set until OnToggle opens the page for another search.
void MatchMakingPage::CancelMatch() {
  if (!_leavingMatch) {
    _leavingMatch = true;
    dflog::Info("opponent left the match by purpose");
    if (UI_Manager* ui = UI_Manager::Instance())
      ui->AddWidget(Widget_ID::Information, InformationWidget::Info{Localize(kCancelledTitle), Localize(kCancelledText), {}, Localize("Ui.Ok"), {}});
    SetText(_matchInfoText, Localize(kCancelledStatus));
    SetShown(_loadingPanel, false);
  }
  // The match type is logged before ClearLastMatch clears the record it is read from.
  const RecetMatch* recent = Recent();
  dflog::Error("Cancel Match: " + std::string(MatchTypeName(recent ? recent->gameData.matchType : MatchType::none)));
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Formation, {});
  if (GameManager* manager = GameManager::Existing()) manager->ClearLastMatch();
  if (LumoraRtcChatManager* global = GlobalChat()) {
    global->autoConnect = true;
    global->Create();
  }
  // The record is cleared and the chat restored before the state changes, so handlers of the main
  // menu state find the old match gone.
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  OnProcessing = false;
}
