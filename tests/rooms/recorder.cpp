/*
 * Handlers defined here turn a callback's arguments into text and append it to lines, which Has
 * and With search once the test has run its clients. Property values pass through ValueText, so a
 * value reads the same in room, player and lobby lines and tests can compare whole strings.
 * Confirmed steps take another path: OnSteps stores them in steps under their own numbers and
 * writes a line only when a run does not connect.
 */
#include "tests/rooms/recorder.h"

#include <algorithm>

namespace roomstest {

// Numbers fall through to std::to_string, so the double 10.5 reads 10.500000, and expected lines
// must spell out the six decimals. The bool branch has to come before that fallback, which would
// turn true into 1.
std::string ValueText(const rooms::PropertyValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          std::string s = "[";
          // While s is just the opening bracket no comma is added, so ann and bob give [ann,bob].
          for (const auto& e : x) s += (s.size() > 1 ? "," : "") + e;
          return s + "]";
        } else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else return std::to_string(x);
      },
      v);
}

bool Recorder::Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

std::vector<std::string> Recorder::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

void Recorder::OnRoomListUpdate(const std::vector<rooms::RoomInfo>& rooms) {
  for (const auto& r : rooms) {
    std::string line = "list " + r.Name + (r.Removed ? " removed" : " " + std::to_string(r.PlayerCount));
    for (const auto& [k, v] : r.Listed) line += " " + k + "=" + ValueText(v);
    lines.push_back(line);
  }
}

void Recorder::OnJoinedRoom() {
  const rooms::Room* r = client_.CurrentRoom();
  lines.push_back("joined " + (r ? r->Name : std::string("?")) + " as " + std::to_string(client_.LocalPlayer() ? client_.LocalPlayer()->ActorNumber : 0));
}

void Recorder::OnRoomPropertiesUpdate(const rooms::Properties& changed) {
  for (const auto& [k, v] : changed) lines.push_back("room " + k + "=" + ValueText(v));
}

void Recorder::OnPlayerPropertiesUpdate(const rooms::Player& p, const rooms::Properties& changed) {
  for (const auto& [k, v] : changed) lines.push_back("player " + std::to_string(p.ActorNumber) + " " + k + "=" + ValueText(v));
}

void Recorder::OnFriendListUpdate(const std::vector<rooms::FriendInfo>& friends) {
  for (const auto& f : friends) lines.push_back("friend " + f.Id + (f.Online ? " online " + f.Room : " offline"));
}

// With 10 steps held, a run from 4 cuts the list to 4 and appends; a run from 12 stores nothing
// and leaves the line "gap before 12". An index into steps is therefore the step's number.
void Recorder::OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> s) {
  // A rejoin replays from the start: the steps overwrite what this recorder saw before.
  if (static_cast<size_t>(first) < steps.size()) steps.resize(static_cast<size_t>(first));
  if (static_cast<size_t>(first) == steps.size()) steps.insert(steps.end(), s.begin(), s.end());
  else lines.push_back("gap before " + std::to_string(first));
}

}  // namespace roomstest
