#pragma once
// One side of a match played through the room service: the room's confirmed
// steps drive the local simulation (the log first, after a join or rejoin), and
// this side's slot - its place in the room, actor 1 or 2 - is driven by the
// autopilot, its input sent ahead of the verified step by a lead that follows
// the measured round trip. The checksum of every verified step goes to the
// server, which reports a mismatch to both sides.

#include <cstdint>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/room_client.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/replay/match_runner.h"

namespace online {

struct Options {
  autoplay::MatchOptions Match;
  int32_t InputDelay = 2;       // the least lead: steps between the verified step and the one an input is sent for
  int32_t StepsPerSecond = 500;  // a cap on how fast this side sends its inputs (within the server's message rate); 0: none
  int32_t AlterAtStep = -1;     // tests: disturb the local simulation after this step
  int32_t StopAfterSteps = 0;   // end here even if the match goes on (benchmarks); 0: at the match's end
};

// The match both sides build from the same options (slot 0 and slot 1 are players).
replay::InputLog Header(const autoplay::MatchOptions& options);

class OnlineMatch : public rooms::RoomCallbacks {
 public:
  // Null, with a message, when the match cannot be built from the options.
  static std::unique_ptr<OnlineMatch> Create(rooms::RoomClient& client, const Options& options, std::string& error);
  ~OnlineMatch() override;

  // Once per frame after the client's Service(): applies the confirmed steps, sends this side's inputs.
  void Update(int64_t nowMs);

  // -1 while not in the room; 0 or 1 for a player; 2 for a watcher.
  int32_t Slot() const;
  int32_t VerifiedSteps() const { return runner_->StepsDone(); }
  bool Ended() const { return endStep_ >= 0; }
  // The result line at the step the match ended.
  const std::string& Result() const { return result_; }
  int32_t DesyncStep() const { return desyncStep_; }
  // Times the server told this side it went wrong and it took the room's log instead.
  int32_t Resyncs() const { return resyncs_; }
  const std::string& Error() const { return error_; }
  uint64_t Checksum() const { return runner_->Checksum(); }
  // The match as this side's simulation stands, and the room's steps it has simulated.
  const Match& CurrentMatch() { return runner_->CurrentMatch(); }
  const std::vector<replay::LoggedStep>& Played() const { return played_; }
  // How far ahead of the verified step this side may send now, in steps.
  int32_t Lead() const;
  // The slowest round trip of late (an input sent to its step coming back), -1 before the first.
  int32_t RoundTripMs() const { return std::max(roundTripNow_, roundTripBefore_); }

  void OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) override;
  void OnDesync(int32_t step, uint64_t, uint64_t) override;

 private:
  OnlineMatch(rooms::RoomClient& client, const Options& options) : client_(client), options_(options) {}

  rooms::RoomClient& client_;
  Options options_;
  std::unique_ptr<replay::MatchRunner> runner_;
  std::deque<rooms::proto::ConfirmedStep> pending_;
  std::vector<replay::LoggedStep> played_;  // the room's steps this side has simulated
  void MeasureRoundTrips(int64_t nowMs);
  void Resync();

  int32_t nextSend_ = 0;
  int32_t commandStep_ = -1;  // the step the last command went with
  // When each input not yet confirmed was sent (step, ms), in step order.
  std::deque<std::pair<int32_t, int64_t>> sentAt_;
  // The slowest round trip of this window and of the one before (windows of a second).
  int32_t roundTripNow_ = -1, roundTripBefore_ = -1;
  int64_t windowFrom_ = 0;
  int64_t startedAt_ = -1;
  int32_t pacedFrom_ = 0;
  int32_t endStep_ = -1;
  bool declared_ = false;
  int32_t desyncStep_ = -1;
  // A mismatch the server told of: the step, this side's checksum of it and the other's.
  struct Told {
    int32_t Step = 0;
    uint64_t Mine = 0, Theirs = 0;
  };
  std::optional<Told> told_;
  int32_t resyncs_ = 0;
  std::string result_;
  std::string error_;
};

}  // namespace online
