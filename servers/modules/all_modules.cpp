#include "servers/modules/all_modules.h"

#include "servers/assets/assets_module.h"
#include "servers/chat/chat_module.h"
#include "servers/game/game_module.h"
#include "servers/observer/observer_module.h"
#include "servers/room_module/rooms_module.h"

namespace server {

std::vector<std::unique_ptr<Module>> AllModules(const ServerConfig& config) {
  std::vector<std::unique_ptr<Module>> modules;
  // The game backend first: it provides the identities the others check.
  modules.push_back(std::make_unique<game::GameModule>());
  roomsrv::Limits roomLimits;
  roomLimits.StepTimeoutMs = config.roomStepTimeoutMs;
  auto rooms = std::make_unique<roomsrv::RoomsModule>(roomLimits);
  // The observer joins rooms of this room service; it stops before the rooms do.
  auto observer = std::make_unique<observersrv::ObserverModule>(*rooms);
  modules.push_back(std::move(rooms));
  modules.push_back(std::make_unique<assetsrv::AssetsModule>());
  modules.push_back(std::make_unique<chatsrv::ChatModule>());
  modules.push_back(std::move(observer));
  return modules;
}

}  // namespace server
