#pragma once
// Time shared by the members of a room: a start time kept in a room property
// and the room service's wrapping millisecond clock. The first member to fix
// the start wins by compare-and-set; the others take the stored value.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rooms {
class RoomClient;
}

class PhotonServerTime {
 public:
  PhotonServerTime(rooms::RoomClient& client, std::string startTimeKey, double countDown);

  int32_t ServerTimestamp() const;
  // Seconds left: the count-down less the server time since the start, across a wrap
  // of the 32-bit clock; negative once the time is up.
  double TimeRemaining() const;
  double StartTime() const { return _startTime; }
  // After another member's start was stored first, take it.
  void Refresh();

  static double TimeRemaining(double countDown, double startTimeMs, int32_t serverTimestampMs);
  // The start stored under `key` in the client's room, once fixed (rooms are made with 0).
  static std::optional<double> StoredStart(const rooms::RoomClient& client, const std::string& key);
  // Stores `start` under `key`; against a room made with the key unset the write holds
  // only while the start is still 0, so of two members only the first fixes it.
  static void FixStart(rooms::RoomClient& client, const std::string& key, double start);

 private:
  rooms::RoomClient& _client;
  std::string _startTimeKey;
  double _countDown;
  double _startTime = 0;
};

// The seconds left of a count-down that the members of the client's room share, read
// afresh on each call (empty when the client is in no room).
std::function<double()> RoomCountDown(rooms::RoomClient& client, const std::string& key, double countDown);
