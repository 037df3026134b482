/*
 * Runs the lobby of one league, from loading its data to starting a match in it. OnStart asks for
 * the card, the history, the availability and the challenge counts; the card and the availability
 * meet in ApplyAvailability, which decides whether the player may play. That decision is kept in
 * the ready button's interactable flag, which RefreshMembers reads to offer or hide the challenge
 * buttons. A game starts through MatchMaking, from the ready button or an announced room, while
 * Challenge sends a request to one member. The league's id lives in the recent match's game data,
 * so whatever replaces that record must put the id back.
 */
#include "client/league/league_lobby.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/assets/asset_downloader.h"
#include "client/chat/challenge_player_data.h"
#include "client/friends/challenge_rules.h"
#include "client/friends/presence.h"
#include "client/league/league_chat.h"
#include "client/league/league_lobby_name.h"
#include "client/league/league_rules.h"
#include "client/lobby/goal_rules.h"
#include "client/lobby/lobby_hooks.h"
#include "client/lobby_pages/game_history_manager.h"
#include "client/match/game_manager.h"
#include "client/match/vkr_gameplay.h"
#include "client/service_pages/small_components.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/user_item.h"
#include "client/widgets/widget_components.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/log/log.h"

namespace {

// The tag ties an overlay to its request: CallAPIHistory passes "history" here, and OnGetHistory
// hands the same tag to HideLoading. A new request needs its own tag, or its answer would take
// away another's overlay.
void ShowLoading(const std::string& key, const std::string& tag,
                 LoadingWidget::LoadingType type = LoadingWidget::LoadingType::Connection) {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{key, type, tag, {}});
}

void HideLoading(const std::string& tag) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, tag);
}

// The failure paths pass a retry as onOk, so that pressing OK sends the failed request again.
void Inform(const std::string& title, const std::string& text, std::function<void()> onOk = {}) {
  InformationWidget::Info info;
  info.title = title;
  info.content = text;
  info.okLable = Localize("Ui.Ok");
  info.onClickOk = std::move(onOk);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// This helper and the two below accept a null reference, so a layout may leave out a button or an
// object without the callers having to test for it.
void Interactable(const engine::Ref<engine::ui::Button>& b, bool on) {
  if (b) b->SetInteractable(on);
}

void Shown(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Bind(const engine::Ref<engine::ui::Button>& b, std::function<void()> f) {
  if (b) b->onClick.AddListener(std::move(f));
}

bool InLeagueScene() {
  engine::Runtime& rt = engine::Runtime::Get();
  // The list of loaded scenes is tested first, so the active scene is asked for its name only when
  // there is one.
  return !rt.LoadedScenes().empty() && rt.ActiveScene().Name() == "League";
}

// The league in hand: its id is put into the match's game data before the scene loads.
std::string GameIdOfMatch() {
  GameManager* gm = GameManager::Existing();
  return gm ? gm->recentMatch.gameData.gameID : std::string();
}

}  // namespace

// A member the server sent no count for counts as never met. The lookup uses find, so asking about
// a name adds no entry to the map.
int SceneHandler_PWFLeague::ChallengeCount(const std::string& name) const {
  const auto it = challengeCounts_.find(name);
  return it == challengeCounts_.end() ? 0 : it->second;
}

void SceneHandler_PWFLeague::OnAwake() {
  // LeagueChat reaches the lobby through this pointer and drops league announcements while it is
  // null.
  singleton = this;
  // The challenge button waits for a league that takes games.
  SetLobbyConditionWhenFullFill(false, false);
  // The callbacks hold a Ref and test it at each call, since the lobby may be gone by the time a
  // button, a timer or a server answer calls back.
  engine::Ref<SceneHandler_PWFLeague> self(this);
  // The hook is set before OnStart sends its requests, because their answers are what first fills
  // the member list.
  members.onNewRow = [self](PlayerRow& row) {
    row.onChallenge = [self](PlayerRow& r) { if (self) self->Challenge(r); };
    row.SetAction("", false);
  };
}

void SceneHandler_PWFLeague::OnStart() {
  engine::Ref<SceneHandler_PWFLeague> self(this);
  // A change of the game state reaches ShowInLobby and LeaveToMainMenu through these two
  // registrations. OnDestroy must name the same state and method pairs to take them off again.
  GameStates::RegisterStates(GAME_STATE::TOURNAMENTMENU, CurrentState(this, &SceneHandler_PWFLeague::ShowInLobby));
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState(this, &SceneHandler_PWFLeague::LeaveToMainMenu));
  Bind(refresHistoryBtn, [self] { if (self) self->CallAPIHistory(); });
  Bind(btnNext, [self] { if (self) self->OnPressHistoryNext(); });
  Bind(btnPrev, [self] { if (self) self->OnPressHistoryPrev(); });
  Bind(_readyToPlayBtn, [self] { if (self) self->ReadyToMatch(); });
  Bind(_buyTicketBtn, [self] { if (self) self->OnClickPurchase(); });
  // This button reads anew who is online; a challenge itself starts from the button in a member's
  // row.
  Bind(_challengeBtn, [self] { if (self) self->RefreshMembers(); });
  Bind(backButton, [] { GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU); });
  if (_newsMover) {
    _newsMover->onRunningEnd.AddListener([self] { if (self) self->SetNextNews(); });
    _newsMover->run = true;
  }
  if (timerBasedEvent) {
    // While the timer runs, the rows' buttons are off. RefreshMembers reads the same timer's
    // _isWaiting, so that a refresh during the wait does not turn them on again. The end of the
    // timer changes only the interactable flag: buttons that RefreshMembers has hidden stay
    // hidden.
    timerBasedEvent->OnTimerStarted.AddListener([self] {
      if (!self) return;
      for (PlayerRow* row : self->members.Rows()) Interactable(row->challengeButton, false);
    });
    timerBasedEvent->OnTimerEnded.AddListener([self] {
      if (!self) return;
      for (PlayerRow* row : self->members.Rows()) Interactable(row->challengeButton, true);
    });
  }
  // Both buttons start off and are turned on by SetSceneAvailability, once an availability answer
  // allows play.
  Interactable(_readyToPlayBtn, false);
  Interactable(_challengeBtn, false);
  Shown(_endMissionObject, false);
  if (_buyTicketBtn) _buyTicketBtn->Owner().SetActive(false);
  currentPage = 1;
  CallAPIPWFInfo(true);
  CallAPIHistory();
  CheckAvailability();
  CallAPIChallenge();
  // The returned handle is kept because OnDestroy needs it to remove this listener.
  roomOpened_ = lobby::OnLeagueRoomOpened().AddListener([self](const std::string& room) { if (self) self->Announce(room); });
  // The main menu opens the play-with-friends leagues when the player comes back.
  VKR_Gameplay::FromPWFLeagueLobby = true;
}

void SceneHandler_PWFLeague::OnDestroy() {
  // Only this lobby's own handlers go: the long-lived screens keep theirs.
  GameStates::UnregisterStates(GAME_STATE::TOURNAMENTMENU, CurrentState(this, &SceneHandler_PWFLeague::ShowInLobby));
  GameStates::UnregisterStates(GAME_STATE::MAIN_MENU, CurrentState(this, &SceneHandler_PWFLeague::LeaveToMainMenu));
  lobby::OnLeagueRoomOpened().RemoveListener(roomOpened_);
  // The pointer is cleared only if it still names this lobby; a newer one may have put itself
  // there already, and LeagueChat would lose it.
  if (singleton.Get() == this) singleton = nullptr;
}

void SceneHandler_PWFLeague::Update() {
  const double dt = engine::Time::DeltaTime();
  // Measured on each frame, as both the strip's width and the line of news can change while a pass
  // is running.
  FitNewsPass();
  newsFor_ += dt;
  // The clock turns the news only where the layout has no mover. With one, the end of each pass
  // calls SetNextNews, and a line is not cut off halfway.
  if (!_newsMover && newsFor_ >= kNewsSeconds) {
    newsFor_ = 0;
    SetNextNews();
  }
  // Members come and go without a call to this class, so the list is read again at a fixed
  // interval.
  membersFor_ += dt;
  if (membersFor_ >= kMembersSeconds) {
    membersFor_ = 0;
    RefreshMembers();
  }
}

void SceneHandler_PWFLeague::ShowInLobby() {
  // SetSceneAvailability sets the lobby state each time it runs, often with the page already open;
  // the test keeps it from being opened again.
  if (UI_Manager* ui = UI_Manager::Instance(); ui && ui->OpenPage != Page_ID::LeagueLobby) ui->GoToPage(Page_ID::LeagueLobby, {});
}

void SceneHandler_PWFLeague::LeaveToMainMenu() {
  // The flag stays set once the load has begun, so a second press on the back button does not load
  // the menu twice. The scene test limits the load to the league scene, whoever set the main menu
  // state.
  if (leaving_ || !InLeagueScene()) return;
  leaving_ = true;
  GameManager::LoadScene("MainMenu", true);
}

void SceneHandler_PWFLeague::CallAPIPWFInfo(bool showLoadingOverlay) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  if (showLoadingOverlay) ShowLoading("Widget.Loading.LoadingLeagueData", "league");
  engine::Ref<SceneHandler_PWFLeague> self(this);
  api->GetOneOnOnCardsPWF(
      GameIdOfMatch(), [self](const CardInfo& info) { if (self) self->OnGetCardInfo(info); },
      [self](const std::string&) { if (self) self->OnFailedGetInfo(); });
}

void SceneHandler_PWFLeague::OnFailedGetInfo() {
  HideLoading("league");
  // Before the lobby has its state, nothing is said: the availability answer says it.
  if (GameStates::currentState != GAME_STATE::TOURNAMENTMENU) return;
  engine::Ref<SceneHandler_PWFLeague> self(this);
  Inform(Localize("League.ConnectionError"), Localize("League.LeagueDataFailed"), [self] {
    if (self) self->CallAPIPWFInfo(true);
  });
}

void SceneHandler_PWFLeague::OnGetCardInfo(const CardInfo& info) {
  // Any status other than "active" hides the challenge button and tells the player that the table
  // is closed.
  const bool active = info.status == "active";
  SetLobbyConditionWhenFullFill(active, !active);
  HideLoading("league");
  // Must be read before the card is stored in the next line, after which it would always be false.
  const bool first = !_currentCardInfo;
  _currentCardInfo = info;
  if (_titleText) _titleText->SetText(info.gameName);
  // A shorter list of news starts again from its first line.
  if (info.news.size() != _news.size()) curNews = 0;
  _news = info.news;
  // Only the first card starts the news. A later one replaces the lines but leaves the running one
  // in place until its turn is over.
  if (first) SetNextNews();
  // An availability answer that came before the card has been waiting in pendingAvailability_ and
  // is applied now.
  if (pendingAvailability_) ApplyAvailability();
}

void SceneHandler_PWFLeague::FitNewsPass() {
  // A pass ends as the line's left end leaves the strip, however wide the strip is held
  // (upright it is narrower) and however long the line: the strip is never left empty.
  MovingUIObject* mover = _newsMover.Get();
  engine::GameObject* strip = mover ? mover->Owner().Parent() : nullptr;
  auto* stripRect = strip ? strip->GetComponent<engine::ui::RectTransform>() : nullptr;
  // A null here covers three cases: no mover in the layout, a mover without a parent, and a parent
  // without a rectangle.
  if (!stripRect) return;
  const auto* line = mover->GetComponent<engine::ui::Text>();
  mover->MaxHorizontalPosition = stripRect->Size().x + (line ? line->PreferredSize().x : 0);
}

void SceneHandler_PWFLeague::SetNextNews() {
  if (_news.empty()) return;
  // curNews names the line to show next, not the one on show. With three lines it runs 0, 1, 2 and
  // back to 0; the test here keeps the index inside the list whatever its size has become.
  if (curNews >= _news.size()) curNews = 0;
  if (_newsText) _newsText->SetText(_news[curNews]);
  curNews = (curNews + 1) % _news.size();
}

void SceneHandler_PWFLeague::CallAPIHistory() {
  ShowLoading("Widget.Loading.LoadingHistoryData", "history");
  RequestPage();
}

// Asks for the page in currentPage, so callers change that number first. The overlay is theirs to
// show as well; the answer removes it on success and on failure.
void SceneHandler_PWFLeague::RequestPage() {
  engine::Ref<SceneHandler_PWFLeague> self(this);
  // ReadyToMatch and Challenge refuse to act while this is false. The failure path sets it to true
  // too, so a history that cannot be read does not keep the player from playing.
  historyLoaded_ = false;
  // The server counts its pages from 0, the lobby from 1.
  GameHistoryManager::Instance()->GetGameHistoryByPage(
      GameIdOfMatch(), currentPage - 1, kLimitPerPage, [self](const GameHistory& h) { if (self) self->OnGetHistory(h); },
      [self](const std::string&) {
        // Comes before the test of self, so the overlay also goes when the lobby was destroyed
        // during the request.
        HideLoading("history");
        if (!self) return;
        self->historyLoaded_ = true;
        if (self->_gameHistory) self->_gameHistory->SetText(Localize("League.HistoryFailed"));
      });
}

void SceneHandler_PWFLeague::OnPressHistoryNext() {
  if (!_currentCardInfo) return;
  ++currentPage;
  ShowLoading("Widget.Loading.LoadingHistoryData", "history");
  RequestPage();
}

void SceneHandler_PWFLeague::OnPressHistoryPrev() {
  if (!_currentCardInfo) return;
  // On page 1 the number drops to 0 and is put back to 1, so a press there turns the button off
  // and loads the first page once more.
  if (--currentPage < 1) {
    currentPage = 1;
    Interactable(btnPrev, false);
  }
  ShowLoading("Widget.Loading.LoadingHistoryData", "history");
  RequestPage();
}

void SceneHandler_PWFLeague::OnGetHistory(const GameHistory& history) {
  HideLoading("history");
  historyLoaded_ = true;
  if (currentPage < 2) currentPage = 1;
  Interactable(btnPrev, currentPage > 1);
  cachedLength = static_cast<int>(history.data.size());
  // Judged by the count the server sent, not by the rows on this page. An empty page turns the
  // button off below, whatever the count says.
  Interactable(btnNext, league::HasNextPage(kLimitPerPage, currentPage, history.count));
  if (history.data.empty()) {
    Interactable(btnNext, false);
    // The separator and the list of invalid games may still be showing from an earlier page, so an
    // empty page has to hide them.
    Shown(_historySeparator, false);
    if (_gameInvalid) _gameInvalid->Owner().SetActive(false);
    // An empty page is no failure: the player has no games here yet.
    if (_gameHistory) _gameHistory->SetText(Localize(currentPage > 1 ? "League.NoMoreGames" : "League.NoGamesYet"));
    return;
  }
  std::vector<league::HistoryEntry> entries;
  for (const GameHistoryData& d : history.data)
    entries.push_back({d.playerOneUserName, d.playerTwoUserName, d.playerOneGoal, d.playerTwoGoal, d.winnerName, d.matchStatus});
  // The local player's id goes along with the entries, and the result comes back as two texts. The
  // invalid one and the separator above it are shown only if it holds something.
  const league::HistoryLists lists = league::History(entries, PlayerSettings::LocalPlayerID());
  if (_gameHistory) _gameHistory->SetText(lists.valid);
  if (_gameInvalid) {
    _gameInvalid->SetText(lists.invalid);
    _gameInvalid->Owner().SetActive(!lists.invalid.empty());
  }
  Shown(_historySeparator, !lists.invalid.empty());
}

void SceneHandler_PWFLeague::CheckAvailability() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  ShowLoading("Widget.Loading.LoadingLeagueData", "available");
  engine::Ref<SceneHandler_PWFLeague> self(this);
  api->GetOneOnOneAvailabilityRequest<MatchInfo>(
      GameIdOfMatch(), [self](const MatchInfo& info) { if (self) self->UpdateAvailability(info); },
      [self](const std::string&) {
        HideLoading("available");
        if (!self) return;
        // A failed request is shown like an ended mission, with play closed. The next answer that
        // gets through hides the object again in ApplyAvailability.
        self->OnEndMission();
        self->SetSceneAvailability(false);
        Inform(Localize("League.ConnectionError"), Localize("League.AvailabilityFailed"), [self] {
          if (self) self->CheckAvailability();
        });
      });
}

void SceneHandler_PWFLeague::UpdateAvailability(const MatchInfo& info) {
  // The decision reads the games played from the card: it waits for the card.
  pendingAvailability_ = info;
  if (_currentCardInfo) ApplyAvailability();
}

// Needs both the card and a pending answer, as it reads the two without a test. Its callers see to
// that: OnGetCardInfo stores the card and tests for the answer, UpdateAvailability stores the
// answer and tests for the card.
void SceneHandler_PWFLeague::ApplyAvailability() {
  const MatchInfo info = *pendingAvailability_;
  // The answer is used up here, so that a card loaded again later does not apply it a second time
  // and repeat the dialog.
  pendingAvailability_.reset();
  HideLoading("available");
  const int played = _currentCardInfo->gamesPlayed, allowed = info.maxAllowedMatch;
  if (_availabilityText)
    _availabilityText->SetText(league::PanelHeader(Localize("League.LeaguePanelHeader"), info.remaining, info.freeBets, played, allowed));
  // Both may be showing from an earlier decision, for example before a ticket was bought. They are
  // hidden first, and the switch brings back the one that applies.
  Shown(_endMissionObject, false);
  if (_buyTicketBtn) _buyTicketBtn->Owner().SetActive(false);
  bool available = false;
  switch (league::Decide(info.remaining, info.freeBets, played, allowed)) {
    case league::Decision::Available:
      dflog::Info("OnPreparationComplete");
      available = true;
      break;
    case league::Decision::EndMission:
      dflog::Info("Match is accomplished");
      OnEndMission();
      break;
    case league::Decision::Unavailable: break;
    case league::Decision::Exhausted: {
      if (_buyTicketBtn) _buyTicketBtn->Owner().SetActive(true);
      // The dialog is answered later. Until then SetSceneAvailability(false) below keeps play
      // closed; a purchase that succeeds runs CheckAvailability, and the decision is made afresh.
      // The buy button stays visible if the player says no.
      engine::Ref<SceneHandler_PWFLeague> self(this);
      ConfirmationWidget::ConfirmInfo ask;
      ask.title = Localize("League.GamesExhausted");
      ask.content = Localize("League.BuyTicketAsk");
      ask.onClickYes = [self] { if (self) self->OnClickPurchase(); };
      ask.onClickNo = [self] { if (self) self->SetSceneAvailability(false); };
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, ask);
      break;
    }
  }
  SetSceneAvailability(available);
}

void SceneHandler_PWFLeague::SetSceneAvailability(bool available) {
  // Set before RefreshMembers runs, which takes this button's flag as the sign that play is open.
  // When play closes, the next refresh hides the rows' challenge buttons.
  Interactable(_readyToPlayBtn, available);
  Interactable(_challengeBtn, available);
  UserItem::UpdateItem(Callback::ItemType::Wallet, {}, {});
  if (available) RefreshMembers();
  // Leads to ShowInLobby, so the lobby page opens even when play is not available. OnFailedGetInfo
  // also relies on this state: it stays silent until it is set.
  GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTMENU);
}

void SceneHandler_PWFLeague::SetLobbyConditionWhenFullFill(bool val, bool showInformation) {
  // This shows or hides the button by the league's status, while SetSceneAvailability makes it
  // pressable. It needs both before it can be used.
  if (_challengeBtn) _challengeBtn->Owner().SetActive(val);
  if (showInformation) Inform(Localize("Ui.Info"), Localize("League.TableClosed"));
}

void SceneHandler_PWFLeague::OnEndMission() { Shown(_endMissionObject, true); }

void SceneHandler_PWFLeague::CallAPIChallenge() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  ShowLoading("Widget.Loading.LoadingChallengeData", "challenge");
  engine::Ref<SceneHandler_PWFLeague> self(this);
  api->CheckChallengeCounts<std::vector<ChallengeItemData>>(
      GameIdOfMatch(),
      [self](const std::vector<ChallengeItemData>& counts) {
        HideLoading("challenge");
        if (!self) return;
        // Emptied first, so a member missing from the new answer falls back to 0 instead of
        // keeping an old count. The _id serves as the player's name here: ChallengeCount is asked
        // with the names of rows and senders.
        self->challengeCounts_.clear();
        for (const ChallengeItemData& c : counts) self->challengeCounts_[c._id] = c.count;
        // Rows that were filled before the counts came show 0 games met, so they are filled again.
        self->RefreshMembers();
      },
      [self](const std::string&) {
        HideLoading("challenge");
        if (!self) return;
        self->SetSceneAvailability(false);
        Inform(Localize("League.ConnectionError"), Localize("League.ChallengeDataFailed"), [self] {
          if (self) self->CallAPIChallenge();
        });
      });
}

void SceneHandler_PWFLeague::OnClickPurchase() {
  APIManager* api = APIManager::Instance();
  if (!_currentCardInfo || !api) return;
  engine::Ref<SceneHandler_PWFLeague> self(this);
  // The price and the way to pay come from the card as the server has it now.
  api->GetOneOnOnCardsPWF(
      _currentCardInfo->_id,
      [self](const CardInfo& card) {
        // Looked up again, since this runs when the card arrives and the pointer tested above
        // belongs to the earlier call.
        APIManager* api = APIManager::Instance();
        if (!self || !api) return;
        // The lobby keeps the card the ticket is bought with, so the games played and the cap used
        // afterwards come from the same data as the price.
        self->_currentCardInfo = card;
        ShowLoading("Widget.Loading.PurchaseTicket", "buyTicket", LoadingWidget::LoadingType::WaitingOpponent);
        api->PurchaseOneOnOne(
            card._id, std::to_string(card.entryFee), APIManager::PaymentType(card.walletType),
            [self](const Callback::OneOnOnePuchase&) {
              HideLoading("buyTicket");
              if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Confirmation, {});
              // The purchase itself does not open play; the server is asked again and
              // ApplyAvailability decides.
              if (self) self->CheckAvailability();
            },
            [self](const std::string& reason) {
              HideLoading("buyTicket");
              ConfirmationWidget::ConfirmInfo ask;
              ask.title = Localize("League.PurchaseFailed");
              // The server's reason is put into the question. Yes opens the wallet, No leaves the
              // league closed.
              ask.content = FormatText(Localize("League.TopUpAsk"), {reason});
              ask.onClickYes = [] { if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Wallet); };
              ask.onClickNo = [self] { if (self) self->SetSceneAvailability(false); };
              if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, ask);
            });
      },
      [self](const std::string&) { if (self) self->OnFailedGetInfo(); });
}

void SceneHandler_PWFLeague::ReadyToMatch() {
  GameHistoryManager* history = GameHistoryManager::Instance();
  if (!historyLoaded_ || history->IsBusy()) {
    dflog::Info("League is not ready. Please wait...");
    return;
  }
  // A game against a random opponent gets a newly made secret; one joined from an announcement
  // uses the announced room's name in its place.
  MatchMaking(GameManager::GenerateSecret(), ChallengeSource::Random);
}

// Replaces the recent match with a new one for this league and moves on to the matchmaking page.
// Without a card it does nothing, since the rules, the amount and the cap all come from it.
void SceneHandler_PWFLeague::MatchMaking(const std::string& secret, ChallengeSource source) {
  if (!_currentCardInfo) return;
  GameManager* gm = GameManager::Instance();
  const CardInfo& card = *_currentCardInfo;
  dflog::Info("league maxChallenge: " + std::to_string(card.maxChallenge));
  const PlayerData* me = MainUser::GetPlayerData();
  const GameplayConfig rules = challenge_rules::TableRules(card);
  // Read before the recent match is cleared and replaced, or the chosen stadium would be lost. An
  // empty one becomes "0" below.
  const std::string stadium = gm->recentMatch.gameData.stadium;
  gm->ClearLastMatch();
  gm->recentMatch = RecetMatch(secret, source);
  // The card's id goes back in as the game id, because GameIdOfMatch reads it from here for the
  // requests, the member list and the announcements. A player without data gives an empty
  // currency.
  gm->recentMatch.gameData = GameData(card._id, challenge_rules::TableAmount(card, me ? me->userCurrency : std::string()), MatchType::pwfLeague, rules, false,
                                      stadium.empty() ? "0" : stadium, card.maxChallenge, MatchInfo{},
                                      std::vector<RequestData>{RequestData{"mode", "normal"}});
  GameManager::SelectedConfig(rules);
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::MatchMaking, {});
}

void SceneHandler_PWFLeague::RefreshMembers() {
  const std::string channel = GameIdOfMatch();
  // Without a league there is no channel to ask about, and the list is emptied instead.
  const std::vector<std::string> online = channel.empty() ? std::vector<std::string>{} : presence::OnlineNames(channel);
  std::vector<ListedPlayer> listed;
  // The name serves as the row's key and its label. The label is covered below, but playerName
  // keeps the real name, which ChallengeCount and Challenge need.
  for (const std::string& name : online) listed.push_back({name, name, ""});
  members.Sync(listed);
  const bool chat = presence::ChatConnected();
  // A cap of 0, also used until the card arrives, means no limit. With a cap of 3, a member met
  // twice can still be challenged and one met three times cannot.
  const int cap = _currentCardInfo ? _currentCardInfo->maxChallenge : 0;
  const bool cooling = timerBasedEvent && timerBasedEvent->_isWaiting;
  const bool open = _readyToPlayBtn && _readyToPlayBtn->Interactable();
  for (PlayerRow* row : members.Rows()) {
    // Members are shown without their names: only how often the player met each.
    if (row->playerNameText) row->playerNameText->SetText("????");
    const int played = ChallengeCount(row->playerName);
    const bool exhausted = cap > 0 && played >= cap;
    if (row->detailText) row->detailText->SetText(league::MatchesLine(played, cap));
    row->SetOnline(true, false, chat);
    if (row->challengeButton) {
      // This can hide the button but never shows it, so it has to come after SetOnline to have the
      // last word.
      if (exhausted || !open) row->challengeButton->Owner().SetActive(false);
      row->challengeButton->SetInteractable(!exhausted && !cooling);
    }
  }
  if (membersText) membersText->SetText(presence::OnlineLine(Localize("General.Online"), static_cast<int>(online.size())));
}

// Called when a league room has been opened; tells the league's channel about it, so that
// OnAnnouncement in the other members' lobbies can offer the room.
void SceneHandler_PWFLeague::Announce(const std::string& roomName) {
  GameManager* gm = GameManager::Existing();
  if (!gm || roomName.empty()) return;
  const GameData& data = gm->recentMatch.gameData;
  ChallengeContent content;
  content.game = data.gameID;
  content.matchType = MatchType::pwfLeague;
  content.amount = data.amount;
  // The receiving lobby takes the cap from its own card. Until that card is loaded it uses this 0,
  // which the row treats as no limit.
  content.maxChallenge = 0;
  content.stadium = data.stadium;
  content.gameConfig = data.gameConfig;
  content.source = ChallengeSource::Random;
  // The note carries the room's name. The receiver drops an announcement with an empty note and
  // passes a filled one to MatchMaking when Play is pressed.
  content.note = roomName;
  content.build = AssetDownloader::BuildDataInfo ? AssetDownloader::BuildDataInfo->buildCode : 0;
  content.stamp = ChallegePlayerData::Now();
  if (!ChallegePlayerData::SendPublicMatch(content, data.gameID)) dflog::Info("the league room could not be announced");
}

void SceneHandler_PWFLeague::OnAnnouncement(const std::string& sender, const ChallengeContent& content) {
  // A player never sees an own announcement; one of another league or without a room is no offer.
  if (sender.empty() || sender == PlayerSettings::LocalPlayerID() || content.note.empty() || content.game != GameIdOfMatch())
    return;
  if (content.matchType != MatchType::pwfLeague || !_announcements) return;
  // Rows destroyed in the meantime leave empty references behind. They must go before the loop
  // below, which reads the sender through each reference.
  std::erase_if(announced_, [](const engine::Ref<PlayerListLeagueViewItem>& r) { return !r; });
  PlayerListLeagueViewItem* item = nullptr;
  // Each member has one row at most: a second announcement from the same sender reuses it, and
  // Init below gives it the new room and a fresh minute.
  for (auto& r : announced_)
    if (r->sender == sender) item = r.Get();
  if (!item) {
    engine::GameObject* o = engine::ui::InstantiateTemplate(announcementTemplate, _announcements.Get(), GetRuntime());
    item = o ? o->GetComponent<PlayerListLeagueViewItem>() : nullptr;
    if (!item) return;
    o->SetName("Announcement_" + std::to_string(announced_.size() + 1));
    engine::Ref<SceneHandler_PWFLeague> self(this);
    // Set once, when the row is made. It reads the sender and room from the row at the time of the
    // press, so it follows a row that was filled again since.
    item->onPlay = [self](PlayerListLeagueViewItem& row) {
      if (!self) return;
      // The counts may have moved since the row came: a member met too often is not joined.
      const int cap = self->_currentCardInfo ? self->_currentCardInfo->maxChallenge : 0;
      if (cap > 0 && self->ChallengeCount(row.sender) >= cap) return;
      self->MatchMaking(row.room, ChallengeSource::Public);
    };
    o->SetActive(true);
    announced_.emplace_back(item);
  }
  // The player's own card decides the cap; the figure in the message stands in only while there is
  // no card.
  const int cap = _currentCardInfo ? _currentCardInfo->maxChallenge : content.maxChallenge;
  item->Init(sender, content.note, ChallengeCount(sender), cap);
}

void SceneHandler_PWFLeague::Challenge(PlayerRow& row) {
  // The same wait as in ReadyToMatch: no challenge goes out while a page of the history is still
  // loading.
  if (!historyLoaded_ || GameHistoryManager::Instance()->IsBusy()) {
    dflog::Info("League is not ready. Please wait...");
    return;
  }
  if (!_currentCardInfo) return;
  // One challenge at a time: while the timer cannot start, the player is told to wait and nothing
  // is sent.
  if (timerBasedEvent && !timerBasedEvent->CanStart()) {
    SSTools::ShowMessage("Widget.Message.WaitForPreviousChallenge", SSTools::Position::bottom, SSTools::Time::threeSecond);
    dflog::Error("Please wait for previous challenge to be responded or expired");
    return;
  }
  const CardInfo& card = *_currentCardInfo;
  const PlayerData* me = MainUser::GetPlayerData();
  ChallengeContent content;
  content.source = ChallengeSource::Private;
  content.matchType = MatchType::pwfLeague;
  content.game = card._id;
  content.currency = me ? me->userCurrency : std::string();
  content.amount = challenge_rules::TableAmount(card, content.currency);
  content.gameConfig = challenge_rules::TableRules(card);
  content.maxChallenge = card.maxChallenge;
  content.build = AssetDownloader::BuildDataInfo ? AssetDownloader::BuildDataInfo->buildCode : 0;
  content.stamp = ChallegePlayerData::Now();
  // SendMatchRequest is not told whom to ask, so the member has to be selected before the call.
  // This is the row's real name, not the covered one on show.
  ChallegePlayerData::selectedPlayer = row.playerName;
  if (!ChallegePlayerData::SendMatchRequest(content)) {
    Inform(Localize("Ui.Challenge"), Localize("League.ChallengeNotSent"));
    return;
  }
  SSTools::ShowMessage("Widget.Message.ChallengeHasBeenSent", SSTools::Position::bottom, SSTools::Time::threeSecond);
}

void RegisterLeagueLobbyTypes() {
  RegisterLeagueLobbyNameType();
  using engine::ui::Json;
  RegisterLeagueAnnouncementType();
  engine::ui::RegisterComponentType("LeagueChat", [](engine::GameObject& o, const Json&, engine::ui::LayoutBinder&) {
    o.AddComponent<LeagueChat>();
  });
  engine::ui::RegisterComponentType("SceneHandler_PWFLeague", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<SceneHandler_PWFLeague>(o, Page_ID::LeagueLobby);
    // The timer is added to the page's own object instead of being bound from the layout, so the
    // cooldown needs no entry there.
    page->timerBasedEvent = o.AddComponent<TimerBasedEvent>();
    // A layout without this key keeps the template name the list already has; the announcement
    // template below works the same way.
    page->members.rowTemplate = engine::ui::Read<std::string>(p, "memberTemplate", page->members.rowTemplate);
    b.Bind(p, "_members", page->members.parent);
    b.Bind(p, "_announcements", page->_announcements);
    page->announcementTemplate = engine::ui::Read<std::string>(p, "announcementTemplate", page->announcementTemplate);
    // The keys must match the layout's letter for letter, so renaming one here needs the same
    // change there. Only the first pair spells out its type and the others follow it, which
    // requires all fields in one list to have the same type.
    for (auto [key, field] : {std::pair{"_titleText", &page->_titleText}, {"_availabilityText", &page->_availabilityText},
                              {"_gameHistory", &page->_gameHistory}, {"_gameInvalid", &page->_gameInvalid},
                              {"_newsText", &page->_newsText}, {"membersText", &page->membersText}})
      b.Bind(p, key, *field);
    b.Bind(p, "_endMissionObject", page->_endMissionObject);
    b.Bind(p, "_newsMover", page->_newsMover);
    b.Bind(p, "_historySeparator", page->_historySeparator);
    for (auto [key, field] : {std::pair{"btnNext", &page->btnNext}, {"btnPrev", &page->btnPrev},
                              {"refresHistoryBtn", &page->refresHistoryBtn}, {"_readyToPlayBtn", &page->_readyToPlayBtn},
                              {"_challengeBtn", &page->_challengeBtn}, {"_buyTicketBtn", &page->_buyTicketBtn},
                              {"backButton", &page->backButton}})
      b.Bind(p, key, *field);
  });
}
