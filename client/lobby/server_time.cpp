/*
 * Keeps one start time in a room property so that the members count down together. The constructor
 * takes a stored start or proposes the present server time, and Refresh later replaces a proposal
 * that lost to another member's. The time left is worked out from the server's clock, not the
 * phone's.
 */
#include "client/lobby/server_time.h"

#include <memory>

#include "platform/rooms/room_client.h"

std::optional<double> PhotonServerTime::StoredStart(const rooms::RoomClient& client, const std::string& key) {
  const rooms::Room* room = client.CurrentRoom();
  if (!room) return std::nullopt;
  const auto it = room->CustomProperties.find(key);
  if (it == room->CustomProperties.end()) return std::nullopt;
  // Zero means not fixed yet, so a missing key, a value of another type and a stored 0 all end as
  // nullopt. A whole number is accepted as well as a double.
  double value = 0;
  if (const double* d = std::get_if<double>(&it->second)) value = *d;
  else if (const int32_t* i = std::get_if<int32_t>(&it->second)) value = *i;
  if (value == 0) return std::nullopt;
  return value;
}

void PhotonServerTime::FixStart(rooms::RoomClient& client, const std::string& key, double start) {
  const rooms::Room* room = client.CurrentRoom();
  if (!room) return;
  // A room made elsewhere without the key can only be written plainly.
  if (room->CustomProperties.count(key))
    client.SetRoomProperties({{key, start}}, {{key, 0.0}});
  else
    client.SetRoomProperties({{key, start}});
}

PhotonServerTime::PhotonServerTime(rooms::RoomClient& client, std::string startTimeKey, double countDown)
    : _client(client), _startTimeKey(std::move(startTimeKey)), _countDown(countDown) {
  if (const auto stored = StoredStart(_client, _startTimeKey)) {
    _startTime = *stored;
    return;
  }
  // Another member's start, stored first, is read on Refresh.
  _startTime = _client.ServerTimestamp();
  FixStart(_client, _startTimeKey, _startTime);
}

void PhotonServerTime::Refresh() {
  if (const auto stored = StoredStart(_client, _startTimeKey)) _startTime = *stored;
}

int32_t PhotonServerTime::ServerTimestamp() const { return _client.ServerTimestamp(); }

double PhotonServerTime::TimeRemaining(double countDown, double startTimeMs, int32_t serverTimestampMs) {
  // The start was taken from the same 32-bit clock: the difference is taken in it.
  const int32_t start = static_cast<int32_t>(static_cast<int64_t>(startTimeMs));
  // Unsigned subtraction wraps where signed overflow would be undefined. A start of 2147483000 and
  // a clock now at -2147483296 give 1000 ms, so a count-down of 30 has 29 seconds left.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(serverTimestampMs) - static_cast<uint32_t>(start));
  return countDown - elapsed / 1000.0;
}

double PhotonServerTime::TimeRemaining() const { return TimeRemaining(_countDown, _startTime, ServerTimestamp()); }

std::function<double()> RoomCountDown(rooms::RoomClient& client, const std::string& key, double countDown) {
  if (!client.InRoom()) return {};
  // Copies of the returned function share this one timer. It holds a reference to the client, so
  // the client must outlive the function.
  auto timer = std::make_shared<PhotonServerTime>(client, key, countDown);
  return [timer] {
    timer->Refresh();  // another member's start, stored first, wins
    return timer->TimeRemaining();
  };
}
