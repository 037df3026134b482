#include "servers/game/game_module.h"

#include "servers/game/accounts.h"

namespace game {

void GameModule::Register(server::ModuleContext& context) {
  backend_ = std::make_shared<Backend>(context.DataFolder("game"), context.Config().durableSync, options_);
  context.SetIdentities(backend_);
  AddAccountRoutes(context.Routes(), *backend_);
}

void GameModule::Stop() {}

}  // namespace game
