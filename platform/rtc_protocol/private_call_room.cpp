/*
 * Names the room of a two-player call and decides who may enter it. Admission splits the name,
 * builds it again from its parts and compares, so the builder's rules also bind the check.
 */
#include "platform/rtc_protocol/private_call_room.h"

namespace rtc::proto {

std::string PrivateCallRoom(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty() || a.find('/') != std::string_view::npos || b.find('/') != std::string_view::npos) return "";
  // Sorting makes the name the same whoever calls.
  if (b < a) std::swap(a, b);
  return std::string(kPrivateCallPrefix) + std::string(a) + "/" + std::string(b);
}

bool PrivateCallAdmits(std::string_view room, std::string_view player) {
  if (room.substr(0, kPrivateCallPrefix.size()) != kPrivateCallPrefix) return true;
  const std::string_view pair = room.substr(kPrivateCallPrefix.size());
  const size_t cut = pair.find('/');
  if (cut == std::string_view::npos) return false;
  // `b` keeps any further slash: "call/ann/bob/x" gives "bob/x", which PrivateCallRoom turns into
  // an empty name that matches no room.
  const std::string_view a = pair.substr(0, cut), b = pair.substr(cut + 1);
  // Only the pair's one spelling: "call/bob/ann" or "call/ann/ann" is nobody's call.
  if (PrivateCallRoom(a, b) != room || a == b) return false;
  return player == a || player == b;
}

}  // namespace rtc::proto
