/*
 * Teaches the layout loader to build the online screens' components from JSON. Each registration
 * pairs a type name with a function that adds the component to the given object, reads its plain
 * settings and hands its object references to the binder. RegisterLobbyUi runs three groups of
 * registrations, which use different type names and so do not depend on each other's order. The
 * type names and keys are the contract with the layout data: renaming one here means renaming it
 * in the layouts too.
 */
#include "client/lobby_pages/lobby_ui_types.h"

#include "client/lobby_pages/failed_to_rejoin_page.h"
#include "client/lobby_pages/game_history_view.h"
#include "client/lobby_pages/internet_connection_checker.h"
#include "client/lobby_pages/match_making_page.h"
#include "client/lobby_pages/match_making_watcher.h"
#include "client/lobby_pages/quantum_network_widget.h"
#include "client/lobby_pages/reconnecting_widget.h"
#include "client/lobby_pages/status_views.h"
#include "client/lobby_pages/wifi_signal_view.h"
#include "client/services/page.h"
#include "client/services/widget.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Registers the matchmaking page, its countdown watcher and the game history view. Pages are added
// through AddPage with a Page_ID, while plain components go straight onto the object.
void RegisterMatchMaking() {
  RegisterComponentType("MatchMakingPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<MatchMakingPage>(o, Page_ID::MatchMaking);
    // Passing the field's present value as the fallback keeps the default in the class itself,
    // here "InGame", so a layout needs to give the key only to change it. The other settings read
    // this way follow the same pattern.
    page->sceneName = Read<std::string>(p, "sceneName", page->sceneName);
    b.Bind(p, "_matchInfoText", page->_matchInfoText);
    b.Bind(p, "_loadingText", page->_loadingText);
    b.Bind(p, "_matchIDText", page->_matchIDText);
    b.Bind(p, "_p1NameText", page->_p1NameText);
    b.Bind(p, "_p2NameText", page->_p2NameText);
    b.Bind(p, "_watchingText", page->_watchingText);
    b.Bind(p, "scrollImage", page->scrollImage);
    b.Bind(p, "_backButton", page->_backButton);
    b.Bind(p, "_tryAGainButton", page->_tryAGainButton);
    b.Bind(p, "_betInGame", page->_betInGame);
    b.Bind(p, "_loadingPanel", page->_loadingPanel);
    b.Bind(p, "_loadingBar", page->_loadingBar);
  });
  RegisterComponentType("MatchMakingWatcher", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = o.AddComponent<MatchMakingWatcher>();
    // These two waits are whole numbers of countdown steps, and each step waits one second.
    w->firstWaitTime = Read<int>(p, "firstWaitTime", w->firstWaitTime);
    w->secondWaitTime = Read<int>(p, "secondWaitTime", w->secondWaitTime);
    b.Bind(p, "timerText", w->timerText);
  });
  // The gameId is not read from the layout, so a new view starts with it empty, which stands for
  // every offer. Code that wants a single offer has to set it before the page is loaded.
  RegisterComponentType("GameHistoryView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<GameHistoryView>();
    v->limit = Read<int>(p, "limit", v->limit);
    b.Bind(p, "_openButton", v->_openButton);
    b.Bind(p, "_closeButton", v->_closeButton);
    b.Bind(p, "_nextButton", v->_nextButton);
    b.Bind(p, "_previousButton", v->_previousButton);
    b.Bind(p, "_panel", v->_panel);
    b.Bind(p, "_listText", v->_listText);
    b.Bind(p, "_countsText", v->_countsText);
  });
}

// Registers the connection indicators and debug readouts. Apart from the slow-network widget they
// are plain components, added without a page or widget id.
void RegisterIndicators() {
  // This type refers to no other objects, so the binder parameter stays unnamed.
  RegisterComponentType("InternetConnectionChecker", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    o.AddComponent<InternetConnectionChecker>()->isDebug = Read<bool>(p, "isDebug", false);
  });
  // The button and text may be left out, since the view's Start looks for them itself. There is no
  // such search for _checker: without it the view subscribes to nothing and no probe unlocks the
  // button.
  RegisterComponentType("ReconnectView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<ReconnectView>();
    b.Bind(p, "button", v->button);
    b.Bind(p, "text", v->text);
    b.Bind(p, "_checker", v->_checker);
  });
  RegisterComponentType("WifiSignalView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<WifiSignalView>();
    v->isRemotePlayer = Read<bool>(p, "isRemotePlayer", false);
    v->CountdownTime = Read<float>(p, "CountdownTime", v->CountdownTime);
    b.Bind(p, "wifiImage", v->wifiImage);
    b.Bind(p, "pingText", v->pingText);
  });
  RegisterComponentType("QuantumNetworkWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The widget id differs from the type name: layouts say QuantumNetworkWidget, while code that
    // works by id uses SlowNetworkWidget.
    auto* w = AddWidget<QuantumNetworkWidget>(o, Widget_ID::SlowNetworkWidget);
    w->_maxPing = Read<int>(p, "_maxPing", w->_maxPing);
    b.Bind(p, "_text", w->_text);
  });
  RegisterComponentType("MatchStatusDebug", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "statusText", o.AddComponent<MatchStatusDebug>()->statusText);
  });
  RegisterComponentType("PhotonNetworkStatus", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_statusText", o.AddComponent<PhotonNetworkStatus>()->_statusText);
  });
  RegisterComponentType("StatusIndicator", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<StatusIndicator>();
    b.Bind(p, "lobbyStatusImg", s->lobbyStatusImg);
    b.Bind(p, "chatStatusImg", s->chatStatusImg);
  });
}

// Registers what the player meets after a lost connection: the reconnecting pop-up, the page for a
// failed rejoin and the retry button.
void RegisterReconnection() {
  RegisterComponentType("ReconnectingWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // Here too the id, ReconnectingPopUp, is not the name the layout uses.
    auto* w = AddWidget<ReconnectingWidget>(o, Widget_ID::ReconnectingPopUp);
    w->CountDownDuration = Read<float>(p, "CountDownDuration", w->CountDownDuration);
    b.Bind(p, "_retryButton", w->_retryButton);
    b.Bind(p, "_reconnectionMessage", w->_reconnectionMessage);
    b.Bind(p, "_timerText", w->_timerText);
  });
  RegisterComponentType("FailedToRejoinPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<FailedToRejoinPage>(o, Page_ID::FailedToRejoin);
    b.Bind(p, "_reasonText", page->_reasonText);
    b.Bind(p, "_homeButton", page->_homeButton);
  });
  RegisterComponentType("ButtonRetryDisconnect", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* r = o.AddComponent<ButtonRetryDisconnect>();
    r->WaitTime = Read<int>(p, "WaitTime", r->WaitTime);
    b.Bind(p, "popUpTxt", r->popUpTxt);
    b.Bind(p, "btn", r->btn);
  });
}

}  // namespace

// Has to run before a layout that names one of these types is loaded, as the loader knows them
// only through this registration.
void RegisterLobbyUi() {
  RegisterMatchMaking();
  RegisterIndicators();
  RegisterReconnection();
}
