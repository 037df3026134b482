/*
 * Teaches the layout loader the component types of the tutorial match and registers the two
 * tutorial scenes. Each registered function adds its component to the object being built, then
 * fills it from the layout's properties, with the binder resolving references to other objects.
 * RegisterTutorialScenes registers the types before the scenes, because a scene's loader builds
 * its screen from a layout that may name them. The file also sets the hook through which tour
 * steps reach the running match.
 */
#include "client/tutorial/tutorial_scenes.h"

#include "client/match/game_manager.h"
#include "client/match_play/disc_interactor.h"
#include "client/match_play/match_scene.h"
#include "client/tutorial/scene_tutorial.h"
#include "client/tutorial/coach_pointer.h"
#include "client/tutorial/custom_object_raycast.h"
#include "client/tutorial/quantum_tutorial.h"
#include "client/tutorial/t_ui_attach_mask_selected_disk.h"
#include "client/tutorial/tutorial_event_controller.h"
#include "client/tutorial/tutorial_event_view.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

void RegisterTutorialMatchComponents() {
  // Makes repeated calls harmless: the types and the manager hook are set up by the first call
  // alone.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMatchComponents();
  RegisterTutorialComponents();
  RegisterComponentType("QuantumTutorial", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* t = o.AddComponent<QuantumTutorial>();
    t->LogRoomCallbacks = Read<bool>(p, "LogRoomCallbacks", true);
    b.BindList(p, "_inputController", t->_inputController);
  });
  RegisterComponentType("CustomObjectRaycast", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "tutorialManager", o.AddComponent<CustomObjectRaycast>()->tutorialManager);
  });
  RegisterComponentType("CoachPointer", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<CoachPointer>();
    b.Bind(p, "hand", c->hand);
    b.Bind(p, "from", c->from);
    b.Bind(p, "to", c->to);
  });
  RegisterComponentType("T_UIAttachMaskSelectedDisk", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* m = o.AddComponent<T_UIAttachMaskSelectedDisk>();
    // Without a ratio in the layout the fallback is 1 on both axes.
    const engine::ui::Vec2 ratio = engine::ui::ReadVec2(p.value("ratio", Json()), {1, 1});
    m->ratio[0] = ratio.x;
    m->ratio[1] = ratio.y;
    m->alwaysUpdate = Read<bool>(p, "alwaysUpdate", false);
  });
  RegisterComponentType("TutorialEventController", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* c = o.AddComponent<TutorialEventController>();
    // A layout without eventsList gives an empty list; otherwise the entries keep the layout's
    // order, and a missing Name or Text becomes an empty string.
    for (const Json& e : p.value("eventsList", Json::array()))
      c->eventsList.push_back({Read<std::string>(e, "Name", ""), Read<std::string>(e, "Text", "")});
  });
  RegisterComponentType("TutorialEventView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<TutorialEventView>();
    b.Bind(p, "text", v->text);
    b.Bind(p, "controller", v->controller);
    v->showSeconds = Read<double>(p, "showSeconds", 0);
  });
  RegisterComponentType("TutorialEventViewObject", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<TutorialEventViewObject>();
    b.Bind(p, "controller", v->controller);
    v->eventName = Read<std::string>(p, "eventName", "");
  });
  // The tour's steps in the match switch its input on again for the next shot.
  TutorialManager::bindMoreOperations = [](TutorialManager& manager, engine::tutorial::SavePoint& point) {
    // The returned string is the outcome: empty means the operation was carried out, and text says
    // why it was not. The manager is captured by reference, so it has to outlive the binding.
    point.Bind("ToogleInput", [&manager](const Json& a) {
      // Looked up on each call rather than at binding time, since the match may not exist yet when
      // the save point is bound.
      auto* match = manager.GetRuntime().FindFirstObjectOfType<QuantumTutorial>();
      if (!match) return std::string("no tutorial match");
      // Input is switched off only by an explicit false as the first argument: [] and ["off"] both
      // give true, while [false] gives false.
      match->ToogleInput(a.empty() || !a[0].is_boolean() || a[0].get<bool>());
      return std::string();
    });
  };
}

void RegisterTutorialScenes(engine::Runtime& runtime) {
  RegisterTutorialMatchComponents();
  runtime.RegisterScene("Tutorial", kTutorialSceneIndex, [](engine::Runtime& rt, engine::Scene&) {
    // Existing may return null, in which case the scene still loads and just no active scene is
    // recorded.
    if (GameManager* gm = GameManager::Existing()) gm->activeScene = GameManager::ActiveScene::MainMenu;
    if (!engine::ui::LoadScreen("Tutorial", nullptr, rt)) dflog::Error("the scene Tutorial has no screen");
  });
  runtime.RegisterScene(std::string(SceneTutorial::kFirstMatchScene), kTutorialMatchSceneIndex,
                        [](engine::Runtime& rt, engine::Scene&) {
                          // Set before the screen is loaded, so components built from the layout
                          // already find InGameScene as the active scene.
                          if (GameManager* gm = GameManager::Existing())
                            gm->activeScene = GameManager::ActiveScene::InGameScene;
                          if (!engine::ui::LoadScreen("TutorialMatch", nullptr, rt))
                            dflog::Error("the scene TutorialMatch has no screen");
                        });
}
