/*
 * Turns the JSON layouts of the match screens into live components. A type name is registered with
 * a function that receives an object and its JSON properties, adds the component and binds its
 * reference fields through the layout binder. RegisterMatchScene is the way in: it registers the
 * types first and then two scenes, whose builders load the screen layout of the same name. That
 * order matters, because a layout names its components by these strings. The state kept here is
 * one flag that lets the type registration run once, while scenes go to whichever runtime is
 * passed in.
 */
#include "client/match_play/match_scene.h"

#include "client/animation/animation_layouts.h"
#include "client/match/game_manager.h"
#include "client/match_play/disc_interactor.h"
#include "client/match_play/flip_and_mirror.h"
#include "client/match_play/formation_widget.h"
#include "client/match_play/game_page.h"
#include "client/match_play/gameplay_state_handler.h"
#include "client/match_play/global_game_manager.h"
#include "client/match_play/match_presentation_host.h"
#include "client/match_play/match_stadium_view.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/quantum_testing.h"
#include "client/match_play/small_match_widgets.h"
#include "client/match_play/game_result_controller.h"
#include "client/match_play/win_loss_offline_widget.h"
#include "client/match_play/win_loss_page.h"
#include "client/match_presentation/presentation_components.h"
#include "client/widgets/widget_components.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Adds a page or a widget and finds its id by walking the enum's values and comparing each one's
// name with the layout's "id". A name that matches nothing leaves the id as the new component had
// it, with no log line.
template <class T>
T* AddScreen(engine::GameObject& o, const Json& p) {
  auto* screen = o.AddComponent<T>();
  const std::string id = Read<std::string>(p, "id", "");
  if constexpr (std::is_base_of_v<Page, T>) {
    // The bounds are plain numbers, so a page id above 27 is not found by name until the upper one
    // is raised.
    for (int i = -1; i <= 27; ++i)
      if (NameOf(static_cast<Page_ID>(i)) == id) screen->PageID = static_cast<Page_ID>(i);
  } else {
    // The search ends at WinLossOffline: a widget id placed after it in the enum would not be
    // found by name.
    for (int i = -1; i <= static_cast<int>(Widget_ID::WinLossOffline); ++i)
      if (NameOf(static_cast<Widget_ID>(i)) == id) screen->WidgetID = static_cast<Widget_ID>(i);
  }
  return screen;
}

// The match is exact, letter case included. An unknown name becomes Gameplay::None without an
// error.
Gameplay GameplayNamed(const std::string& name) {
  if (name == "GoalToWin") return Gameplay::GoalToWin;
  if (name == "RegularTime") return Gameplay::RegularTime;
  if (name == "Penalty") return Gameplay::Penalty;
  if (name == "Knockout") return Gameplay::Knockout;
  return Gameplay::None;
}

// Binds one side's part of the result page from the nested object under `key`, so one routine
// serves both sides. If the key is absent or holds something other than an object, the view is
// left untouched.
void RegisterPlayers(const Json& p, LayoutBinder& b, const char* key, WinLossOnlinePage::Player& view) {
  auto it = p.find(key);
  if (it == p.end() || !it->is_object()) return;
  const Json& v = *it;
  b.Bind(v, "RedSmoke", view.RedSmoke);
  b.Bind(v, "GreenSmoke", view.GreenSmoke);
  b.Bind(v, "ConfettiGroup", view.ConfettiGroup);
  b.Bind(v, "WinnerImage", view.WinnerImage);
  b.Bind(v, "UsernameText", view.UsernameText);
  b.Bind(v, "PrizeText", view.PrizeText);
  b.Bind(v, "DisconnectReason", view.DisconnectReason);
  b.Bind(v, "Character", view.Character);
}

}  // namespace

// Kept apart so the picker's types can be registered without the rest of the match. Unlike
// RegisterMatchComponents it has no run-once guard: a second call registers both names again.
void RegisterFormationComponents() {
  RegisterComponentType("FormationView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<FormationView>();
    b.Bind(p, "__nameText", v->__nameText);
    b.Bind(p, "__positionsRoot", v->__positionsRoot);
    b.BindList(p, "__positionTargets", v->__positionTargets);
    b.Bind(p, "_button", v->_button);
  });
  RegisterComponentType("FormationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<FormationWidget>(o, Widget_ID::Formation);
    b.Bind(p, "__applyButton", w->__applyButton);
    b.Bind(p, "__backButton", w->__backButton);
    b.Bind(p, "_selectedText", w->_selectedText);
    b.Bind(p, "_playerNameText", w->_playerNameText);
    b.Bind(p, "_timerPanel", w->_timerPanel);
    b.Bind(p, "_timerText", w->_timerText);
    if (auto it = p.find("formationTabs"); it != p.end() && it->is_array()) {
      // Sized in full before the first Bind, which is handed references to the elements; growing
      // the vector inside the loop could move elements already handed over.
      w->formationTabs.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& tab = (*it)[i];
        // A tab that gives no Type counts as type 0.
        w->formationTabs[i].Type = Read<int>(tab, "Type", 0);
        b.Bind(tab, "container", w->formationTabs[i].container);
        b.Bind(tab, "toggle", w->formationTabs[i].toggle);
      }
    }
  });
}

// Registers the layout types the match screens use, beginning with the shared widget, animation,
// presentation and formation groups. The static flag makes a later call return at once, even when
// it comes with a different runtime.
void RegisterMatchComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterWidgetComponents();
  RegisterAnimationComponents();
  RegisterPresentationComponents();
  RegisterFormationComponents();
  RegisterComponentType("QuantumSimulation", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<QuantumSimulation>();
  });
  RegisterComponentType("QuantumTesting", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* t = o.AddComponent<QuantumTesting>();
    // Pairs each player record with its JSON key so that one body fills both; the pointers lead
    // into the component just added.
    for (auto [player, key] : {std::pair{&t->LocalP1, "LocalP1"}, std::pair{&t->LocalP2, "LocalP2"}}) {
      // An absent player reads as an empty object, so its fields take the defaults below: empty
      // nickname and ID, player 0, not a bot.
      const Json& v = p.value(key, Json::object());
      player->Nickname = Read<std::string>(v, "Nickname", "");
      player->ID = Read<std::string>(v, "ID", "");
      player->Player = Read<int>(v, "Player", 0);
      player->IsBot = Read<bool>(v, "IsBot", false);
    }
  });
  RegisterComponentType("QuantumInput", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<QuantumInput>(); });
  RegisterComponentType("DiscInteractor", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<DiscInteractor>();
  });
  RegisterComponentType("GlobalGameManager", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<GlobalGameManager>();
  });
  RegisterComponentType("MatchStadiumView", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<MatchStadiumView>();
  });
  // The layout's name differs from the class: "MatchPresentation" adds the host, which builds the
  // presentation's widgets under this object when it awakes.
  RegisterComponentType("MatchPresentation", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<MatchPresentationHost>();
  });
  RegisterComponentType("PlayerTurnUI", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<PlayerTurnUI>();
    const auto markers = Read<std::vector<std::string>>(p, "markers", {});
    row->turnUIs.resize(markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
      // Bind looks a path up by key in a JSON object, so a small one is made for each marker. A
      // marker "Row/A" gives onTrue "Row/A/OnTrue" and onFalse "Row/A/OnFalse".
      Json paths = {{"onTrue", markers[i] + "/OnTrue"}, {"onFalse", markers[i] + "/OnFalse"}};
      b.Bind(paths, "onTrue", row->turnUIs[i].onTrue);
      b.Bind(paths, "onFalse", row->turnUIs[i].onFalse);
    }
  });
  RegisterComponentType("GamePlayStateHandler", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<GamePlayStateHandler>();
    b.Bind(p, "_gameplayText", h->_gameplayText);
    b.Bind(p, "_timerText", h->_timerText);
    b.Bind(p, "_phaseText", h->_phaseText);
    b.Bind(p, "_phasePanel", h->_phasePanel);
    b.Bind(p, "_p1AdditionalScore", h->_p1AdditionalScore);
    b.Bind(p, "_p2AdditionalScore", h->_p2AdditionalScore);
    b.BindList(p, "playerTurnUI", h->playerTurnUI);
    if (auto it = p.find("gameplayObjects"); it != p.end() && it->is_object()) {
      h->gameplayObjects.resize(it->size());
      size_t i = 0;
      // Each key is a gameplay name and its value the path of that gameplay's object. The index
      // moves along with the iterator, so entry and element stay paired.
      for (auto entry = it->begin(); entry != it->end(); ++entry, ++i) {
        h->gameplayObjects[i].gameplay = GameplayNamed(entry.key());
        // The entry's value is a bare path, so it is wrapped in an object to give Bind a key to
        // look up.
        Json path = {{"object", entry.value()}};
        b.Bind(path, "object", h->gameplayObjects[i].gameObject);
      }
    }
  });
  RegisterComponentType("GamePage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // Goes through AddScreen rather than AddComponent so that the page also gets its PageID from
    // the layout.
    auto* g = AddScreen<GamePage>(o, p);
    b.Bind(p, "input", g->input);
    b.Bind(p, "__homeButton", g->__homeButton);
    b.Bind(p, "_rulesButton", g->_rulesButton);
    b.Bind(p, "emojiBtn", g->emojiBtn);
    b.Bind(p, "chatBtn", g->chatBtn);
    b.Bind(p, "__curveShotToogle", g->__curveShotToogle);
    b.Bind(p, "__player1Name", g->__player1Name);
    b.Bind(p, "__player1Score", g->__player1Score);
    b.Bind(p, "__player1ShotTimerText", g->__player1ShotTimerText);
    b.Bind(p, "__player1ShotTimer", g->__player1ShotTimer);
    b.Bind(p, "__player2Name", g->__player2Name);
    b.Bind(p, "__player2Score", g->__player2Score);
    b.Bind(p, "__player2ShotTimerText", g->__player2ShotTimerText);
    b.Bind(p, "__player2ShotTimer", g->__player2ShotTimer);
    b.Bind(p, "__player1Badge", g->__player1Badge);
    b.Bind(p, "__player2Badge", g->__player2Badge);
    b.Bind(p, "flipAndMirror", g->flipAndMirror);
    b.Bind(p, "__goalToWin", g->__goalToWin);
    b.Bind(p, "__deadlineText", g->__deadlineText);
    b.Bind(p, "_turnText", g->_turnText);
    b.BindList(p, "penaltyTurnCycles", g->penaltyTurnCycles);
    b.Bind(p, "timedMatch", g->timedMatch);
    b.BindList(p, "stadiumCovers", g->stadiumCovers);
    b.BindList(p, "chatPanels", g->chatPanels);
  });
  RegisterComponentType("FlipAndMirror", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<FlipAndMirror>(); });
  RegisterComponentType("CooldownUi", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<CooldownUi>();
    // The cooldown is 3 unless the layout gives another value.
    c->_cooldown = Read<float>(p, "_cooldown", 3);
    b.Bind(p, "_button", c->_button);
  });
  RegisterComponentType("TimeBasedGameplay", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* t = o.AddComponent<TimeBasedGameplay>();
    b.Bind(p, "_timerText", t->_timerText);
  });
  RegisterComponentType("GameResultController", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<GameResultController>();
  });
  RegisterComponentType("WinLossOnlinePage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddScreen<WinLossOnlinePage>(o, p);
    RegisterPlayers(p, b, "__player1", w->__player1);
    RegisterPlayers(p, b, "__player2", w->__player2);
    b.Bind(p, "__scoreText", w->__scoreText);
    b.Bind(p, "__additionalScoreText", w->__additionalScoreText);
    b.Bind(p, "__messageText", w->__messageText);
    b.Bind(p, "__rematchDeclineText", w->__rematchDeclineText);
    b.Bind(p, "__homeButton", w->__homeButton);
    b.Bind(p, "__rematchButton", w->__rematchButton);
    b.Bind(p, "DrawObject", w->DrawObject);
  });
  RegisterComponentType("WinLossOfflineWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddScreen<WinLossOfflineWidget>(o, p);
    b.Bind(p, "__scoreText", w->__scoreText);
    b.Bind(p, "__messageText", w->__messageText);
    b.Bind(p, "__homeButton", w->__homeButton);
    b.Bind(p, "__playAgainButton", w->__playAgainButton);
  });
}

// Type registration happens once for the process, but scenes belong to the runtime, so each new
// runtime needs its own call.
void RegisterMatchScene(engine::Runtime& runtime) {
  RegisterMatchComponents();
  runtime.RegisterScene("InGame", kInGameSceneIndex, [](engine::Runtime& rt, engine::Scene&) {
    // Noted on the GameManager only when there is one; the scene loads either way.
    if (GameManager* gm = GameManager::Existing()) gm->activeScene = GameManager::ActiveScene::InGameScene;
    // A layout that cannot be loaded is logged and the builder returns normally, leaving the scene
    // without its screen.
    if (!engine::ui::LoadScreen("InGame", nullptr, rt)) dflog::Error("the scene InGame has no screen");
  });
  // The harness's scene leaves the GameManager's activeScene as it was.
  runtime.RegisterScene("QuantumTesting", kMatchTestSceneIndex, [](engine::Runtime& rt, engine::Scene&) {
    if (!engine::ui::LoadScreen("QuantumTesting", nullptr, rt)) dflog::Error("the scene QuantumTesting has no screen");
  });
}
