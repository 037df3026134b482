#include "platform/rtc_protocol/match_voice_room.h"

namespace rtc::proto {

namespace {

// The backend's match ids: 1 to 18 digits, no leading zero (so one id, one spelling).
std::optional<std::int64_t> MatchNumber(std::string_view id) {
  if (id.empty() || id.size() > 18 || id[0] == '0') return std::nullopt;
  std::int64_t n = 0;
  for (const char c : id) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string MatchVoiceRoom(std::string_view matchId, std::string_view label) {
  if (label.empty() || !MatchNumber(matchId)) return "";
  std::string room = std::string(kMatchVoicePrefix) + std::string(matchId) + "/";
  // The relay takes no spaces or control bytes in a room's name ("Nairobi Chill").
  for (const char c : label) room += static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ? '_' : c;
  return room;
}

bool IsMatchVoiceRoom(std::string_view room) { return room.substr(0, kMatchVoicePrefix.size()) == kMatchVoicePrefix; }

std::optional<std::int64_t> MatchOfVoiceRoom(std::string_view room) {
  if (!IsMatchVoiceRoom(room)) return std::nullopt;
  const std::string_view rest = room.substr(kMatchVoicePrefix.size());
  const size_t cut = rest.find('/');
  if (cut == std::string_view::npos || cut + 1 == rest.size()) return std::nullopt;
  return MatchNumber(rest.substr(0, cut));
}

}  // namespace rtc::proto
