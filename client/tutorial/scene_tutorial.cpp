#include "client/tutorial/scene_tutorial.h"

#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

void SceneTutorial::Awake() {
  GameStates::RegisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &SceneTutorial::ON_TUTORIAL));
  GameStates::RegisterStates(GAME_STATE::CHALLENGEFRIENDS, CurrentState(this, &SceneTutorial::ON_CHALLENGEFRIENDS));
}

void SceneTutorial::Start() {
  // Routines run once the component is live: the half second counts from here.
  if (TutorialManager::TutorialRecord() > static_cast<int>(TutorialManager::Tutorial::FirstMatch))
    StartRoutine([](SceneTutorial* self) -> engine::Routine {
      co_await engine::WaitForSeconds(0.5);
      self->ON_TUTORIAL();
    }(this));
}

void SceneTutorial::OnDestroy() {
  // Only this scene's own handlers go: the long-lived services keep theirs.
  GameStates::UnregisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &SceneTutorial::ON_TUTORIAL));
  GameStates::UnregisterStates(GAME_STATE::CHALLENGEFRIENDS, CurrentState(this, &SceneTutorial::ON_CHALLENGEFRIENDS));
}

void SceneTutorial::ON_TUTORIAL() {
  dflog::Error("curent state " + std::string(GameStateName(GameStates::currentState)));
  StartRoutine(StartTutorial(static_cast<TutorialManager::Tutorial>(TutorialManager::TutorialRecord())));
}

engine::Routine SceneTutorial::StartTutorial(TutorialManager::Tutorial tutorial) {
  switch (tutorial) {
    case TutorialManager::Tutorial::Pwf:
    case TutorialManager::Tutorial::InviteFriend: {
      // Both tours are the main menu's: offered once it is reached.
      co_await engine::WaitUntil([] { return GameStates::currentState == GAME_STATE::MAIN_MENU; });
      if (TutorialManager* m = _tutorialManager.Get()) m->TriggerTutorial(tutorial);
      break;
    }
    case TutorialManager::Tutorial::FirstMatch: {
      if (engine::ui::Image* mask = _mask.Get()) mask->Owner().SetActive(true);
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::LoadingOverlay, {});
      auto load = GameManager::LoadScene(kFirstMatchScene, false);
      if (!load) break;
      // A load held before its activation stops at 0.9: that is as far as it goes.
      while (load->Progress() < 0.9f) {
        if (engine::ui::Slider* slider = _slider.Get()) slider->SetValue(load->Progress());
        co_await engine::WaitForSeconds(0);
      }
      if (engine::ui::Slider* slider = _slider.Get()) slider->SetValue(1);
      load->allowSceneActivation = true;
      co_await engine::WaitFor(load);
      // This scene is gone with the load: nothing of it is touched after here.
      break;
    }
    default:
      break;
  }
}
