#pragma once
// The match observer: a player of a full room posts the match's request here
// ("/observer/match"); the observer joins that room as its third member, checks
// that the room's two players are the request's, has the game backend make the
// match for them and tells the room: "newMatch" and "state" STARTGAME, or
// "CreateMatchFailed". The HTTP answer says whether it took the match (a
// refusal makes the players cancel); the room says how it went.

#include <memory>

#include "servers/core/module.h"

namespace roomsrv {
class RoomsModule;
}

namespace observersrv {

class ObserverModule : public server::Module {
 public:
  // The room service it joins rooms of; it must outlive this module's Stop.
  explicit ObserverModule(roomsrv::RoomsModule& rooms);
  ~ObserverModule() override;

  std::string_view Name() const override { return "observer"; }
  void Register(server::ModuleContext& context) override;
  void Stop() override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace observersrv
