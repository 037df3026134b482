#pragma once
// What the lobby's screens need from the network session, as plain hooks the
// session fills in when it starts: the room client, the cancel of the match in hand,
// the reconnect ladder's last rung and the device's reachability. Unset hooks leave
// the screens working on what they can see themselves.

#include <functional>
#include <string>

namespace rooms {
class RoomClient;
}

struct NetworkLinks {
  // The realtime room client of the session; null while there is none.
  static inline std::function<rooms::RoomClient*()> roomClient;
  // Asks the room to cancel the match (refused by the session once the match started).
  static inline std::function<void()> cancelMatch;
  // Connects with the application's realtime settings; whether the request was sent.
  static inline std::function<bool()> connect;
  // Whether a refused rejoin is tried again as a rejoin (else as a plain join).
  static inline std::function<bool()> rejoinAllowed;
  // Whether the device has a network at all; unset counts as reachable.
  static inline std::function<bool()> reachable;
  // Stops the match's simulation runners after the connection dropped; unset keeps
  // them (the lockstep runner only waits for confirmed steps while cut off).
  static inline std::function<void()> stopRunners;

  static rooms::RoomClient* Client() { return roomClient ? roomClient() : nullptr; }
  static bool Reachable() { return !reachable || reachable(); }
  static void Reset() {
    roomClient = {};
    cancelMatch = {};
    connect = {};
    rejoinAllowed = {};
    reachable = {};
    stopRunners = {};
  }
};
