#include "client/services/scene_loading.h"

#include <memory>
#include <string>

#include "client/services/game_states.h"
#include "platform/log/log.h"

namespace {

// The load that will switch scenes when done (the runtime holds it until then).
struct SwitchingLoad {
  std::weak_ptr<engine::SceneLoadOperation> op;
  std::string what;  // the scene it loads
};
SwitchingLoad& Switching() {
  static SwitchingLoad load;
  return load;
}

template <typename Scene>
std::shared_ptr<engine::SceneLoadOperation> Load(Scene scene, bool activateOnLoad, const std::string& what) {
  // A second tap on Play while the first one's scene loads starts nothing more: the
  // same scene would be loaded twice, the second over the first.
  if (auto running = Switching().op.lock(); activateOnLoad && running && !running->IsDone() && Switching().what == what &&
                                             GameStates::currentState == GAME_STATE::LOADSCENE) {
    dflog::Info("a scene is already loading; " + what + " is not loaded again");
    return running;
  }
  if (activateOnLoad) GameStates::SetCurrent_State_TO(GAME_STATE::LOADSCENE);
  auto op = engine::Runtime::Get().LoadSceneAsync(scene);
  if (!op) {
    dflog::Error("no scene " + what + " to load");
    return nullptr;
  }
  op->allowSceneActivation = activateOnLoad;
  if (activateOnLoad) Switching() = {op, what};
  return op;
}

}  // namespace

std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(std::string_view sceneName, bool activateOnLoad) {
  return Load(sceneName, activateOnLoad, "\"" + std::string(sceneName) + "\"");
}

std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(int buildIndex, bool activateOnLoad) {
  return Load(buildIndex, activateOnLoad, "with build index " + std::to_string(buildIndex));
}
