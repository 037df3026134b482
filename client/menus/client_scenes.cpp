/*
 * Registers the client's scenes with the runtime, each as a builder that loads its screen layout
 * and then tells the game manager which kind of scene is active. The pop-up check set up here
 * reads that same mark later.
 */
#include "client/menus/client_scenes.h"

#include <string>

#include "client/match/game_manager.h"
#include "client/menus/menu_components.h"
#include "client/widgets/no_internet_popup_widget.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

// The builder runs at load time, after this call has returned, so it holds copies of the name and
// kind.
engine::Runtime::SceneBuilder FromLayout(std::string name, GameManager::ActiveScene kind) {
  return [name, kind](engine::Runtime& runtime, engine::Scene&) {
    if (!engine::ui::LoadScreen(name, nullptr, runtime)) dflog::Error("the scene " + name + " has no screen");
    if (GameManager* gm = GameManager::Existing()) gm->activeScene = kind;
  };
}

}  // namespace

void RegisterClientScenes(engine::Runtime& runtime) {
  RegisterMenuComponents();
  // Without a game manager the answer is false, as in the menu.
  NoInternetPopUpWidget::AwayFromMenu() = [] {
    GameManager* gm = GameManager::Existing();
    return gm && gm->activeScene != GameManager::ActiveScene::MainMenu;
  };
  runtime.RegisterScene("Splash", kSplashSceneIndex, FromLayout("Splash", GameManager::ActiveScene::MainMenu));
  runtime.RegisterScene("MainMenu", kMainMenuSceneIndex, FromLayout("MainMenu", GameManager::ActiveScene::MainMenu));
  runtime.RegisterScene("Tournament", kTournamentSceneIndex,
                        FromLayout("Tournament", GameManager::ActiveScene::Tournament));
  runtime.RegisterScene("League", kLeagueSceneIndex, FromLayout("League", GameManager::ActiveScene::League));
}
