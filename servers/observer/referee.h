#pragma once
// The server's referee: it replays every watched room's match from its confirmed
// inputs with the match's own simulation (the runner `discfootball-sim --replay`
// uses), as the steps come, on a thread of its own. Its replay is the match: at
// the match's end the result goes to the ledger; a match it cannot follow to its
// end (the players declared different matches, the room went first, a step the
// simulation refuses) is void. A checksum mismatch between the players is judged
// by the replay's own checksum: the side whose checksum differs is told it went
// wrong, the other plays on.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "servers/core/match_services.h"
#include "servers/room_service/match_watcher.h"

namespace observersrv {

class Referee : public roomsrv::MatchWatcher {
 public:
  using Checksums = std::array<uint64_t, rooms::proto::kSlots>;
  // A slot's simulation went wrong at a step (called on the referee's thread).
  using TellDesynced = std::function<void(const std::string& room, int slot, int32_t step, const Checksums& checksums)>;

  // `ledger` may be null (no game backend): the outcomes are still kept and logged.
  Referee(std::shared_ptr<server::MatchLedger> ledger, TellDesynced tell);
  ~Referee() override;
  // Ends the thread after what was handed in so far; no call comes after it.
  void Stop();

  void Started(const roomsrv::MatchStart& match, const roomsrv::StepLog& log) override;
  void Confirmed(const std::string& room, int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) override;
  void Mismatch(const std::string& room, int32_t step, const Checksums& checksums) override;
  void Ended(const std::string& room) override;

  // How the room's last match came out: its result line once settled, "void: why" once
  // void; nothing while it runs or for a room never watched (the latest few thousand kept).
  std::optional<std::string> Outcome(const std::string& room) const;
  // Waits (bounded) until everything handed in so far is done.
  bool Drain(std::chrono::milliseconds limit);

  // One match's whole log at once, as the referee would settle it (benchmarks, tests):
  // the settled match, or the reason it is void.
  static std::variant<server::SettledMatch, std::string> Settle(const roomsrv::MatchStart& match, const roomsrv::StepLog& log);

  struct Game;

 private:
  struct StartEvent {
    roomsrv::MatchStart Match;
    roomsrv::StepLog Log;
  };
  struct StepsEvent {
    std::string Room;
    int32_t First = 0;
    std::vector<rooms::proto::ConfirmedStep> Steps;
  };
  struct MismatchEvent {
    std::string Room;
    int32_t Step = 0;
    Checksums Sums{};
  };
  struct EndEvent {
    std::string Room;
  };
  using Event = std::variant<StartEvent, StepsEvent, MismatchEvent, EndEvent>;

  void Push(Event e);
  void Run();
  void Handle(Event& e);
  void Finish(Game& g, std::string outcome);
  // Tells each side whose checksum of `step` is not the replay's (not again for the steps just after).
  void Judge(Game& g, int32_t step, const Checksums& reported, uint64_t mine);

  std::shared_ptr<server::MatchLedger> ledger_;
  TellDesynced tell_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Event> queue_;
  bool stopping_ = false, busy_ = false;
  std::map<std::string, std::unique_ptr<Game>> games_;  // the worker's own
  std::map<std::string, std::string> outcomes_;           // under mutex_
  std::deque<std::string> outcomeOrder_;
  std::thread worker_;
};

}  // namespace observersrv
