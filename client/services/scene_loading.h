#pragma once
// Loading a scene of the game: the state moves to LOADSCENE while a load that
// activates on completion runs. Shared by the game manager and the content download.

#include <memory>
#include <string_view>

#include "platform/engine/runtime.h"

std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(std::string_view sceneName, bool activateOnLoad);
std::shared_ptr<engine::SceneLoadOperation> LoadGameScene(int buildIndex, bool activateOnLoad);
