#pragma once
// Finished matches without playing them: the test says who holds a room's two places
// (as the room service would answer the backend), and hands the backend's ledger the
// result the server's own replay would have settled. Rooms the test did not seat are
// asked of the server's room service, so real online matches still work beside them.
//
//   auto seats = std::make_shared<server::TestSeats>();
//   server::TestServer s(server::WithSeats(server::AllModules, seats));
//   seats->Seat("room-1", annId, bobId);  ... createNewMatch in "room-1" ...
//   seats->Settle("room-1", 3, 1);

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/core/match_services.h"
#include "servers/core/module.h"
#include "tests/server_harness/test_server.h"

namespace server {

class TestSeats : public MatchRooms {
 public:
  void Seat(const std::string& room, std::int64_t one, std::int64_t two) {
    std::lock_guard lock(mutex_);
    seats_[room] = {one, two};
  }
  std::optional<std::array<std::int64_t, 2>> Players(std::string_view room) override {
    {
      std::lock_guard lock(mutex_);
      const auto it = seats_.find(room);
      if (it != seats_.end()) return it->second;
    }
    return behind_ ? behind_->Players(room) : std::nullopt;
  }
  // A seated room's match is under way from its seating: only the replay (Settle) ends it.
  bool Begun(std::string_view room) override {
    {
      std::lock_guard lock(mutex_);
      if (seats_.contains(room)) return true;
    }
    return behind_ && behind_->Begun(room);
  }
  // The match in a seated room ended `goalsOne`-`goalsTwo` by the server's replay.
  void Settle(const std::string& room, int goalsOne, int goalsTwo, std::string reason = "Normal") {
    SettledMatch s;
    s.room = room;
    s.players = *Players(room);
    s.goals = {goalsOne, goalsTwo};
    s.winnerSlot = goalsOne > goalsTwo ? 0 : goalsTwo > goalsOne ? 1 : -1;
    s.reason = std::move(reason);
    s.line = "settled by the test";
    ledger->Settle(s);
  }

  std::shared_ptr<MatchLedger> ledger;  // the backend's, once the server has started

 private:
  friend class SeatsModule;
  std::mutex mutex_;
  std::map<std::string, std::array<std::int64_t, 2>, std::less<>> seats_;
  std::shared_ptr<MatchRooms> behind_;
};

// Registered after the other modules: it stands in front of the room service's seats.
class SeatsModule : public Module {
 public:
  explicit SeatsModule(std::shared_ptr<TestSeats> seats) : seats_(std::move(seats)) {}
  std::string_view Name() const override { return "seats"; }
  void Register(ModuleContext& c) override {
    seats_->behind_ = c.GetMatchRooms();
    c.SetMatchRooms(seats_);
    seats_->ledger = c.GetMatchLedger();
  }

 private:
  std::shared_ptr<TestSeats> seats_;
};

inline ModuleFactory WithSeats(ModuleFactory modules, std::shared_ptr<TestSeats> seats) {
  return [modules = std::move(modules), seats = std::move(seats)](const ServerConfig& config) {
    std::vector<std::unique_ptr<Module>> m = modules(config);
    m.push_back(std::make_unique<SeatsModule>(seats));
    return m;
  };
}

}  // namespace server
