#pragma once
// The game backend as a server module: accounts, sessions, matches, boards,
// cards and tables, friends, wallet and news, on SQLite in <data>/game/.
// It is the server's identity provider: its session tokens are everyone's.

#include <memory>

#include "servers/core/module.h"
#include "servers/game/backend.h"

namespace game {

class GameModule : public server::Module {
 public:
  explicit GameModule(GameOptions options = {}) : options_(std::move(options)) {}
  std::string_view Name() const override { return "game"; }
  void Register(server::ModuleContext& context) override;
  void Stop() override;
  Backend* State() { return backend_.get(); }

 private:
  GameOptions options_;
  std::shared_ptr<Backend> backend_;
};

}  // namespace game
