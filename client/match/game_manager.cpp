#include "client/match/game_manager.h"

#include "client/match/game_states.h"

void GameManager::Awake() {
  Singleton<GameManager>::Awake();
  GetRuntime().DontDestroyOnLoad(&Owner());
}

namespace {
template <class Scene>
std::shared_ptr<engine::SceneLoadOperation> Load(Scene scene, bool activateOnLoad, bool holdActivation) {
  if (activateOnLoad) GameStates::SetCurrent_State_TO(GAME_STATE::LOADSCENE);
  auto op = engine::Runtime::Get().LoadSceneAsync(scene);
  if (op && holdActivation) op->allowSceneActivation = activateOnLoad;
  return op;
}
}  // namespace

std::shared_ptr<engine::SceneLoadOperation> GameManager::LoadScene(int scene, bool activateOnLoad) {
  return Load(scene, activateOnLoad, false);
}

std::shared_ptr<engine::SceneLoadOperation> GameManager::LoadScene(std::string_view sceneName, bool activateOnLoad) {
  // Loaded by name, the caller may hold activation back and allow it later itself.
  return Load(sceneName, activateOnLoad, true);
}
