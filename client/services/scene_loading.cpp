#include "client/services/scene_loading.h"

#include <string>

#include "client/services/game_states.h"
#include "platform/log/log.h"

namespace {

template <typename Scene>
std::shared_ptr<engine::SceneLoadOperation> Load(Scene scene, bool activateOnLoad, const std::string& what) {
  if (activateOnLoad) GameStates::SetCurrent_State_TO(GAME_STATE::LOADSCENE);
  auto op = engine::Runtime::Get().LoadSceneAsync(scene);
  if (!op) {
    dflog::Error("no scene " + what + " to load");
    return nullptr;
  }
  op->allowSceneActivation = activateOnLoad;
  return op;
}

}  // namespace

std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(std::string_view sceneName, bool activateOnLoad) {
  return Load(sceneName, activateOnLoad, "\"" + std::string(sceneName) + "\"");
}

std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(int buildIndex, bool activateOnLoad) {
  return Load(buildIndex, activateOnLoad, "with build index " + std::to_string(buildIndex));
}
