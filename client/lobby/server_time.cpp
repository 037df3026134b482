#include "client/lobby/server_time.h"

#include <memory>

#include "platform/rooms/room_client.h"

namespace {

// The stored start, when the room has one.
bool Stored(const rooms::RoomClient& client, const std::string& key, double& out) {
  const rooms::Room* room = client.CurrentRoom();
  if (!room) return false;
  const auto it = room->CustomProperties.find(key);
  if (it == room->CustomProperties.end()) return false;
  double value = 0;
  if (const double* d = std::get_if<double>(&it->second)) value = *d;
  else if (const int32_t* i = std::get_if<int32_t>(&it->second)) value = *i;
  // Rooms are made with the start at 0: not fixed yet.
  if (value == 0) return false;
  out = value;
  return true;
}

}  // namespace

PhotonServerTime::PhotonServerTime(rooms::RoomClient& client, std::string startTimeKey, double countDown)
    : _client(client), _startTimeKey(std::move(startTimeKey)), _countDown(countDown) {
  if (Stored(_client, _startTimeKey, _startTime)) return;
  _startTime = _client.ServerTimestamp();
  const rooms::Room* room = _client.CurrentRoom();
  if (!room) return;
  // Compare-and-set against the room's unset start (0), so of two members that
  // start at once only the first write holds; the other reads it on Refresh.
  // A room made elsewhere without the key can only be written plainly.
  if (room->CustomProperties.count(_startTimeKey))
    _client.SetRoomProperties({{_startTimeKey, _startTime}}, {{_startTimeKey, 0.0}});
  else
    _client.SetRoomProperties({{_startTimeKey, _startTime}});
}

void PhotonServerTime::Refresh() { Stored(_client, _startTimeKey, _startTime); }

int32_t PhotonServerTime::ServerTimestamp() const { return _client.ServerTimestamp(); }

double PhotonServerTime::TimeRemaining(double countDown, double startTimeMs, int32_t serverTimestampMs) {
  // The start was taken from the same 32-bit clock: the difference is taken in it.
  const int32_t start = static_cast<int32_t>(static_cast<int64_t>(startTimeMs));
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(serverTimestampMs) - static_cast<uint32_t>(start));
  return countDown - elapsed / 1000.0;
}

double PhotonServerTime::TimeRemaining() const { return TimeRemaining(_countDown, _startTime, ServerTimestamp()); }

std::function<double()> RoomCountDown(rooms::RoomClient& client, const std::string& key, double countDown) {
  if (!client.InRoom()) return {};
  auto timer = std::make_shared<PhotonServerTime>(client, key, countDown);
  return [timer] {
    timer->Refresh();  // another member's start, stored first, wins
    return timer->TimeRemaining();
  };
}
