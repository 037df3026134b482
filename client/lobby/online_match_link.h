#pragma once
// The match scene's link to the room: the room's confirmed steps drive the
// simulation of QuantumSimulation (the whole log first after a join or rejoin),
// this phone's side sends its aim and commands a few steps ahead at the
// simulation's own rate, and the checksum of every verified step goes to the
// room so a mismatch is reported. A member that does not play watches.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/rooms/room_client.h"
#include "simulation/replay/input_log.h"
#include "simulation/state/runtime_config.h"

class NetworkSession;
class QuantumSimulation;
struct RecetMatch;

class OnlineMatchLink : public engine::Component, public rooms::RoomCallbacks {
 public:
  // Steps an input is sent ahead of the verified one: a tenth of a second of slack
  // before the room takes a late side as absent for a step.
  static constexpr int32_t kInputDelay = 6;

  // The online start of the match scene: false when there is no room to play in.
  static bool Start(QuantumSimulation& game);
  // The match both sides build from the room's match: rules, players in actor order,
  // and a seed both derive from the match.
  static replay::InputLog Header(const RecetMatch& match);
  static RuntimeConfig MatchConfig(const RecetMatch& match);

  int32_t DesyncStep() const { return desyncStep_; }
  // Times this side replayed the room's steps after the server said it went wrong.
  int32_t Resyncs() const { return resyncs_; }

  void OnDesync(int32_t step, uint64_t slot0, uint64_t slot1) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Attach(QuantumSimulation& game, rooms::RoomClient& client, NetworkSession& session, int32_t slot);

  QuantumSimulation* game_ = nullptr;
  rooms::RoomClient* client_ = nullptr;
  NetworkSession* session_ = nullptr;
  int32_t slot_ = -1;
  int32_t nextSend_ = 0;
  double credit_ = 0;
  bool announcedStart_ = false;
  int32_t desyncStep_ = -1;
  int32_t resyncs_ = 0;
  // A mismatch the server told of, taken from the room's steps at the next update.
  struct Told {
    int32_t Step = 0;
    uint64_t Mine = 0, Theirs = 0;
  };
  std::optional<Told> told_;
  std::string error_;
};
