/*
 * Ties the network session to the running game. Install makes one object that outlives scene loads
 * and sets the hooks through which the match scene, the exit dialog and the network pages reach
 * the room client and the session. Awake builds the session with its world and subscribes to the
 * events; from then on game states, internet changes, retry clicks and frame time flow into the
 * session, and its calls go out through GameWorld and PageScreen. The session can be absent,
 * before a room client exists or after DropSession, so the code checks for it before each use.
 * OnDestroy takes the listeners out before it frees the session and its world.
 */
#include "client/lobby/photon_networking.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/assets/asset_holder_manager.h"
#include "client/diagnostics/errlog_data.h"
#include "client/lobby/lobby_hooks.h"
#include "client/lobby/online_match_link.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/room_keys.h"
#include "client/lobby/server_time.h"
#include "client/lobby_pages/game_history_manager.h"
#include "client/lobby_pages/internet_connection_checker.h"
#include "client/lobby_pages/match_making_page.h"
#include "client/lobby_pages/network_links.h"
#include "client/match/game_manager.h"
#include "client/match_play/formation_widget.h"
#include "client/match_play/formation_widget_mode.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/small_match_widgets.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirm_exit_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/no_internet_popup_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Set in Awake and cleared in OnDestroy; Existing and the hooks made in Install find the object
// through it.
engine::Ref<PhotonNetworking> gInstance;

// May give null, so each caller checks the result before using it.
UI_Manager* Ui() { return UI_Manager::Instance(); }

// The session's view of the matchmaking page, while the page is the one shown.
class PageScreen : public MatchmakingScreen {
 public:
  // Null unless the matchmaking page is the open one. The setters below then do nothing and
  // OnProcessing answers false, so the session can report progress without knowing which page is
  // shown.
  static MatchMakingPage* Page() {
    UI_Manager* ui = Ui();
    return ui && ui->OpenPage == Page_ID::MatchMaking ? ui->GetPage<MatchMakingPage>() : nullptr;
  }
  void SetMatchDetails(const APIResponse::CreateMatchResponse& answer) override {
    if (MatchMakingPage* p = Page()) p->SetMatchDetails({answer._id, answer.playerOneAmount, answer.playerTwoAmount});
  }
  void UpdatePlayerLable(const std::vector<PlayerMatchData>& players) override {
    if (MatchMakingPage* p = Page()) p->UpdatePlayerLable(players);
  }
  void SetMatchObject(const std::string& label, bool rejoin, bool show) override {
    if (MatchMakingPage* p = Page()) p->SetMatchObject(label, rejoin, show);
  }
  void SetLoadingText(const std::string& key, const std::string& extension) override {
    if (MatchMakingPage* p = Page()) p->UpdateLoadingText(key, true, extension);
  }
  bool OnProcessing() const override {
    MatchMakingPage* p = Page();
    return p && p->OnProcessing;
  }
  // Only writes the reason to the log; the page itself is not touched.
  void StopWatcher(const std::string& reason) override { dflog::Info("the search stops: " + reason); }
};

// Holds no page pointer, it looks the page up on each call. That is why one static object can stay
// registered as the screen while pages come and go.
PageScreen gPageScreen;

// The session's world in the running game: the hub, the game manager, the game
// server through APIManager, the widgets through UI_Manager.
class GameWorld : public SessionWorld {
 public:
  GAME_STATE State() const override { return GameStates::currentState; }
  GAME_STATE PreviousState() const override { return GameStates::previousState; }
  void SetState(GAME_STATE state) override { GameStates::SetCurrent_State_TO(state); }
  // A reference into the game manager's own record, not a copy: what the session writes here is
  // what the exit dialog's spectating hook reads.
  RecetMatch& Match() override { return GameManager::Instance()->recentMatch; }
  void SetPlayMatch() override { GameManager::Instance()->SetPlayMatch(); }
  void ClearLastMatch() override { GameManager::Instance()->ClearLastMatch(); }
  bool IsMatchActive() override { return GameManager::Instance()->IsMatchActive(); }
  bool Rematch() const override { return GameManager::Existing() && GameManager::Existing()->rematch; }
  std::string LocalPlayerId() const override { return PlayerSettings::LocalPlayerID(); }
  rooms::ConnectSettings ConnectSettings() const override {
    const GlobalSettings& g = GlobalSettings::Instance();
    rooms::ConnectSettings s;
    const std::string& base = g.server == GlobalSettings::BACKEND::PROD ? g.PROD_SERVER_BASEURL : g.DEV_SERVER_BASEURL;
    if (auto e = PhotonInterface::EndpointFor(base, g.trustFile)) s.Server = *e;
    else dflog::Error("the room service's address cannot be made from the game server's");
    s.UserId = PlayerSettings::LocalPlayerID();
    s.Token = APIManager::BareToken();
    s.AppVersion = "1";
    return s;
  }
  bool ObserverActive() const override { return GlobalSettings::Instance().activeObserver != GlobalSettings::Deployment::None; }
  std::string ObserverHost() const override { return GlobalSettings::Instance().activeHost; }
  bool Offline() const override { return PlayerSettings::IsOffline(); }
  // Without a history manager the map is empty, which reads the same as having met no opponent.
  std::map<std::string, int> OpponentCounts() const override {
    const GameHistoryManager* history = GameHistoryManager::Existing();
    return history ? history->MatchRecords() : std::map<std::string, int>{};
  }

  // Without an API manager, failed runs at once, inside this call, and done is dropped. The caller
  // must therefore be ready for its failure callback before the call returns. CallObserver behaves
  // the same way.
  void CreateNewMatch(const std::string& p1, const std::string& p2, const std::string& secret, const std::string& roomName,
                      bool rematch, MatchType type, const std::string& gameId,
                      std::function<void(const APIResponse::CreateMatchResponse&)> done, Failed failed) override {
    APIManager* api = APIManager::Instance();
    if (!api) return failed("no game server");
    api->CreateNewMatchRequest(p1, p2, secret, roomName, rematch, type, gameId, std::move(done), std::move(failed));
  }
  void CallObserver(const std::string& url, const std::string& body, Failed failed) override {
    APIManager* api = APIManager::Instance();
    if (!api) return failed("no game server");
    api->CallObserver(url, body, std::move(failed));
  }
  // Folds the item update's two callbacks into one answer: true when the wallet was updated, false
  // on an error, whose text is dropped.
  void CheckWallet(std::function<void(bool)> done) override {
    UserItem::UpdateItem(
        Callback::ItemType::Wallet, [done](const Callback::Item&) { done(true); },
        [done](const std::string&) { done(false); });
  }

  // Without a UI manager nothing is shown and onOk is dropped without being run, so a step that
  // must happen cannot depend on this dialog alone.
  void Inform(const std::string& title, const std::string& text, std::function<void()> onOk,
              const std::string& tag) override {
    UI_Manager* ui = Ui();
    if (!ui) return;
    InformationWidget::Info info;
    info.title = title;
    info.content = text;
    info.onClickOk = std::move(onOk);
    info.activeInfo = tag;
    ui->AddWidget(Widget_ID::Information, info);
  }
  void Toast(const std::string& key) override {
    SSTools::ShowMessage(key, SSTools::Position::bottom, SSTools::Time::twoSecond);
  }
  void ShowLoading(const std::string& key, const std::string& tag) override {
    if (UI_Manager* ui = Ui())
      ui->AddWidget(Widget_ID::LoadingOverlay,
                    LoadingWidget::LoadingData{key, LoadingWidget::LoadingType::Connection, tag, {}});
  }
  void HideLoading(const std::string& tag) override {
    if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, tag);
  }
  void RemoveAllWidgets() override {
    if (UI_Manager* ui = Ui()) ui->ClearAllWidgets();
  }
  // Works only on a popup that is already there; it does not create one.
  void ShowNoInternet(bool show) override {
    UI_Manager* ui = Ui();
    if (!ui) return;
    if (auto* popup = ui->GetWidget<NoInternetPopUpWidget>()) {
      if (show) popup->Show();
      else popup->Hide();
    }
  }
  void MainMenuEvent(const std::string& event) override { lobby::OnMainMenuEvent().Invoke(event); }
  void ReloadFirstScene() override { GameManager::LoadScene(0, true); }
  void LoadScene(const std::string& name) override {
    // The matchmaking page loads the match scene itself, with its progress bar.
    if (name == "InGame" && PageScreen::Page()) return;
    // Reached for each scene but InGame, and for InGame too when the matchmaking page is not open,
    // as then nobody else would load it.
    GameManager::LoadScene(name, true);
  }
  // Looks at the open widgets first, so asking twice to show does not add a second widget and
  // hiding a closed one does nothing.
  void ShowFormation(bool show) override {
    UI_Manager* ui = Ui();
    if (!ui) return;
    const bool open = ui->OpenWidgets.count(Widget_ID::Formation) > 0;
    if (show && !open) ui->AddWidget(Widget_ID::Formation, FormationButtonMode::Apply);
    if (!show && open) ui->RemoveWidget(Widget_ID::Formation, {});
  }
  // The timer may tick while the widget is not on screen; the text is then dropped.
  void FormationTimerText(const std::string& text) override {
    if (UI_Manager* ui = Ui())
      if (auto* widget = ui->GetWidget<FormationWidget>()) widget->UpdateTimer(text);
  }
  void RemoteLog(const std::string& name, const std::string& value) override {
    if (errlogdata* log = errlogdata::errlogdataStatic.Get()) log->logNameValuePair(name, value);
  }
  // Only stores the mode in which the simulation is to start. It loads no scene, so the session
  // has to ask for that separately through LoadScene.
  void EnterMatch(bool spectating) override {
    QuantumSimulation::NextMode = spectating ? TestMode::Observer : TestMode::Multiplayer;
  }
  void ShowSettledResult() override {
    // Set before the load is requested, so the flag is in place whenever the scene starts.
    QuantumSimulation::NextSettledResult = true;
    GameManager::LoadScene("InGame", true);
  }
};

// The states passed on to the session. RegisterStates makes one handler for each entry, so a state
// missing here does not reach OnStateEntered through this object.
const GAME_STATE kStates[] = {GAME_STATE::TAVRINLOGIN, GAME_STATE::MATCHMAKING, GAME_STATE::MATCHFOUND,
                              GAME_STATE::CANCELMATCH, GAME_STATE::SELECTFORMATION, GAME_STATE::STARTGAME,
                              GAME_STATE::INGAME, GAME_STATE::MAIN_MENU};

}  // namespace

PhotonNetworking* PhotonNetworking::Existing() { return gInstance.Get(); }

// A later call finds the live object and returns it without setting the hooks again. The hooks
// capture no session or client when they are set; they look both up when called, so they keep
// working after either is replaced or gone.
PhotonNetworking* PhotonNetworking::Install(engine::Runtime& runtime) {
  if (PhotonNetworking* live = gInstance.Get()) return live;
  engine::GameObject* object = runtime.CreateObject("PhotonNetworking");
  runtime.DontDestroyOnLoad(object);
  PhotonNetworking* session = object->AddComponent<PhotonNetworking>();
  QuantumSimulation::StartOnline = [](QuantumSimulation& game) { return OnlineMatchLink::Start(game); };
  TimeBasedGameplay::roomCountDown = [](const std::string& key, double countDown) -> std::function<double()> {
    rooms::RoomClient* client = PhotonInterface::Client();
    std::function<double()> left = client ? RoomCountDown(*client, key, countDown) : nullptr;
    // An empty function tells the caller that there is no room countdown to read.
    if (!left) return {};
    // Read only while the same client is up; the last answer stays after that.
    return [client, left, last = countDown]() mutable {
      // The pointer is only compared, never followed, before left() is called, because left works
      // on the client it was made from. With a countdown of 15 whose last reading was 9.5, the
      // answer stays 9.5 once that client is gone; if it was never read, it stays 15.
      if (PhotonInterface::Client() == client) last = left();
      return last;
    };
  };
  ConfirmExitWidget::Session& exit = ConfirmExitWidget::session();
  // Falls back to the ordinary player tag when there is no client, no local player or no tag on
  // that player.
  exit.localPlayerTag = [] {
    rooms::RoomClient* c = PhotonInterface::Client();
    const rooms::Player* me = c ? c->LocalPlayer() : nullptr;
    return me && me->TagObject ? *me->TagObject : std::string(roomkeys::kTagPlayer);
  };
  exit.spectating = [] {
    GameManager* gm = GameManager::Existing();
    return gm && gm->recentMatch.isSpectating;
  };
  exit.inRoom = [] {
    rooms::RoomClient* c = PhotonInterface::Client();
    return c && c->InRoom();
  };
  exit.leaveRoomForGood = [] {
    if (rooms::RoomClient* c = PhotonInterface::Client()) c->LeaveRoom(false);
  };
  NetworkLinks::roomClient = [] {
    PhotonInterface* rooms = PhotonInterface::Existing();
    return rooms ? rooms->Get() : nullptr;
  };
  NetworkLinks::cancelMatch = [] {
    if (PhotonNetworking* n = Existing(); n && n->Session()) n->Session()->CancelMatch();
  };
  // False when there is no session to connect with; otherwise the session's own answer.
  NetworkLinks::connect = [] {
    PhotonNetworking* n = Existing();
    return n && n->Session() && n->Session()->Connect();
  };
  NetworkLinks::rejoinAllowed = [] { return true; };
  lobby::SetScreen(&gPageScreen);
  // When the match scene is sending its result to the server, the session learns that the match is
  // over.
  QuantumSimulation::OnServerResultSending = [] {
    if (PhotonNetworking* n = Existing())
      if (NetworkSession* s = n->Session()) s->MatchOver();
  };
  return session;
}

// Without a room client this stops after setting the instance: Existing() then gives an object
// whose Session() is null, and no listener is added. The world is made before the session, which
// is given a reference to it.
void PhotonNetworking::Awake() {
  gInstance = this;
  rooms::RoomClient* client = PhotonInterface::Client();
  if (!client) return;
  world_ = std::make_unique<GameWorld>();
  session_ = std::make_unique<NetworkSession>(*world_, *client);
  RegisterStates();
  // Runs after each scene load. The state handlers and the probe are seen to before the session
  // check, so they are renewed even when the session has been dropped.
  sceneListener_ = GetRuntime().sceneLoaded.AddListener([this](engine::Scene& scene, engine::LoadSceneMode) {
    RegisterStates();
    ListenToChecker(scene);
    if (!session_) return;
    // A zone's scene lists and makes its matches in the lobby named after the zone.
    if (scene.Name() == "Tournament") session_->lobby = roomkeys::ZoneLobby(LumoraVessaAssetHolderManager::CurrentAssetLabel);
    // Scenes other than these two leave the lobby as it was, so a match scene opened from a zone
    // keeps that zone's lobby until the main menu loads.
    if (scene.Name() != "MainMenu") return;
    // The main menu's matches and its live list share the public lobby.
    session_->lobby = std::string(roomkeys::kPublicLobby);
    // Whatever match was being watched, coming back to the main menu ends it.
    session_->StopWatching();
  });
  statusListener_ = lobby::OnInternetStatusChanged().AddListener([this](bool on) {
    if (!session_) return;
    // A change reported from outside is handled by the session. One that the session is raising
    // itself must not be handed back to it, or it would be handled twice.
    if (!session_->RaisingStatus()) return session_->HandleInternetStatusChanged(on);
    // The session's own call already ran; the scene's probe passes it to its listeners
    // (the reconnect button), as if it had found it itself.
    if (InternetConnectionChecker* checker = checker_.Get()) {
      // The probe's event also has the listener from ListenToChecker, which raises the global
      // status event again and would lead straight back here. The flag breaks that circle, and it
      // covers only the Invoke between the two assignments.
      relaying_ = true;
      checker->OnInternetStatusChanged.Invoke(on);
      relaying_ = false;
    }
  });
  // This event and the popup's button below lead to the same session call, so both ways of
  // retrying act alike.
  retryListener_ = lobby::OnRetryReconnect().AddListener([this] {
    if (session_) session_->HandleRetryReconnect();
  });
  popupRetryListener_ = NoInternetPopUpWidget::OnRetryReconnectButtonClick().AddListener([this] {
    if (session_) session_->HandleRetryReconnect();
  });
}

void PhotonNetworking::RegisterStates() {
  // The handlers are made once; each goes into the hub only when it is not
  // there yet (a scene may reset the hub, or not), and leaves it in OnDestroy.
  if (stateHandlers_.empty())
    for (GAME_STATE s : kStates)
      stateHandlers_.emplace_back(s, CurrentState([this, s] {
                                    // Listening starts before the session enters the state, so a
                                    // formation applied during that step is already heard.
                                    if (s == GAME_STATE::SELECTFORMATION) Listen();
                                    if (session_) session_->OnStateEntered(s);
                                  }));
  for (const auto& entry : stateHandlers_) {
    const auto& events = GameStates::gameStateEvents;
    // State and handler must both match: another subscriber to the same state must not be taken
    // for this one.
    const bool there = std::any_of(events.begin(), events.end(), [&entry](const GameStateEvent& e) {
      return e.state == entry.first && e.action == entry.second;
    });
    if (!there) GameStates::RegisterStates(entry.first, entry.second);
  }
}

// Moves the listener from the previous scene's probe to the new one's. The path of a report is
// probe, global status event, status listener from Awake, session.
void PhotonNetworking::ListenToChecker(engine::Scene& scene) {
  // The scene that places a reachability probe (the main menu, beside its reconnect
  // button) feeds the session with it; a scene without one reports nothing.
  if (InternetConnectionChecker* old = checker_.Get()) old->OnInternetStatusChanged.RemoveListener(checkerListener_);
  // Cleared before the search, so that in a scene without a probe the relay in Awake finds none
  // and skips it.
  checker_ = nullptr;
  for (engine::GameObject* root : scene.RootObjects()) {
    auto found = root->GetComponentsInChildren<InternetConnectionChecker>(true);
    if (found.empty()) continue;
    checker_ = found.front();
    // Silent during a relay, when the report came from the session and not from the probe.
    checkerListener_ = found.front()->OnInternetStatusChanged.AddListener([this](bool on) {
      if (!relaying_) lobby::OnInternetStatusChanged().Invoke(on);
    });
    // The first probe found is the one used; the remaining root objects are not searched.
    return;
  }
}

void PhotonNetworking::Listen() {
  // The widget drops every listener of its apply event when it goes: listen again each time.
  FormationWidget::onApply().RemoveListener(formationListener_);
  // The old listener was removed just above, so entering formation selection again while the
  // widget lives does not report one apply twice. The event's number is ignored; the session is
  // told only that something was applied.
  formationListener_ = FormationWidget::onApply().AddListener([this](int) {
    if (session_) session_->OnFormationApplied();
  });
}

// Gives the session the time of each frame; once it is dropped, frames pass without effect.
void PhotonNetworking::Update() {
  if (session_) session_->Tick(engine::Time::DeltaTime());
}

// The handlers and listeners capture this object, so they leave the hub and the events before
// anything they use is freed.
void PhotonNetworking::OnDestroy() {
  for (const auto& [state, handler] : stateHandlers_) GameStates::UnregisterStates(state, handler);
  stateHandlers_.clear();
  GetRuntime().sceneLoaded.RemoveListener(sceneListener_);
  if (InternetConnectionChecker* checker = checker_.Get()) checker->OnInternetStatusChanged.RemoveListener(checkerListener_);
  FormationWidget::onApply().RemoveListener(formationListener_);
  lobby::OnInternetStatusChanged().RemoveListener(statusListener_);
  lobby::OnRetryReconnect().RemoveListener(retryListener_);
  NoInternetPopUpWidget::OnRetryReconnectButtonClick().RemoveListener(popupRetryListener_);
  // The session goes before the world because it holds a reference to it. It may already be gone
  // through DropSession, and then this does nothing.
  session_.reset();
  world_.reset();
  // Cleared only while it still points here, so that destroying an older object does not wipe out
  // a newer one.
  if (gInstance.Get() == this) gInstance = nullptr;
  QuantumSimulation::StartOnline = nullptr;
  TimeBasedGameplay::roomCountDown = nullptr;
  QuantumSimulation::OnServerResultSending = nullptr;
  NetworkLinks::Reset();
  lobby::SetScreen(nullptr);
}
