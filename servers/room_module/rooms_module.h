#pragma once
// The realtime room service as a module of the server: one WebSocket endpoint,
// "/rooms", speaking the room protocol in binary messages. The service's state
// is guarded by one lock (its calls are short); a timer thread confirms the
// lockstep steps whose time is up and expires inactive members.

#include <memory>
#include <string>
#include <string_view>

#include "platform/rooms/transport.h"

#include "servers/core/module.h"
#include "servers/room_service/room_service.h"

namespace roomsrv {

class RoomsModule : public server::Module {
 public:
  explicit RoomsModule(Limits limits = {});
  ~RoomsModule() override;

  std::string_view Name() const override { return "rooms"; }
  void Register(server::ModuleContext& context) override;
  void Stop() override;

  // Before the server starts: see RoomService::SetStepObserver.
  void SetStepObserver(RoomService::StepObserver observer);
  struct Snapshot {
    size_t Rooms = 0;
    size_t ApproxBytes = 0;
    int64_t StepsConfirmed = 0, StepsTimedOut = 0, Desyncs = 0;
    int64_t MessagesReceived = 0, MessagesSent = 0;
  };
  // `countBytes` walks every room under the service's lock:
  // cheap counters alone when it is false.
  Snapshot Stats(bool countBytes = true) const;

  // Members that live in this server (the observer): a connection straight into the
  // service, and the credentials only they present. The id is refused to every
  // network connection, so no player can pose as such a member.
  static constexpr std::string_view kLocalMemberId = "observer";
  std::unique_ptr<rooms::Transport> LocalTransport();
  const std::string& LocalToken() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace roomsrv
