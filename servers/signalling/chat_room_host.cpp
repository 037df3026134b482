/*
 * Runs a chat room by turning each client's JSON message into envelopes and passing them to the
 * `send_` callback. Joined must enter a client before Received takes anything from it, and the
 * names and ids in what goes out come from that entry, not from the message. A client appears in
 * the player list only after its AddPlayer, until Left. The client, listing and last-sent-list
 * maps share one key, so Left clears all three.
 */
#include "servers/signalling/chat_room_host.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/log/log.h"
#include "servers/core/http_message.h"

namespace signalsrv {

namespace {

using Json = nlohmann::json;

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, where C3
// counts and A9 does not, so two bytes give 1.
size_t Chars(std::string_view s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A string member, or empty when it is missing or no string.
std::string Text(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool ChatRoomHost::Resident(std::string_view room) { return room == "Global" || MembersOnly(room); }

bool ChatRoomHost::MembersOnly(std::string_view room) {
  return room.starts_with(kLeaguePrefix) || room.starts_with(kTournamentPrefix);
}

ChatRoomHost::ChatRoomHost(ChatRoomLimits limits, std::function<void(uint16_t, const std::string&)> send, BlockRule blocks)
    : limits_(limits), send_(std::move(send)), blocks_(std::move(blocks)) {}

// `data` is itself a string: callers with a structured payload dump it first, so a receiver parses
// twice.
std::string ChatRoomHost::Envelope(const std::string& sender, const std::string& type, const std::string& data,
                                   const std::string& target) const {
  return Json{{"sender", sender}, {"type", type}, {"data", data}, {"target", target}, {"fromServer", true}}.dump();
}

void ChatRoomHost::Joined(uint16_t at, std::string name, int64_t playerId) {
  clients_[at] = {std::move(name), playerId};
  Json lines = Json::array();
  // History holds finished envelopes as text; parsing them back nests them as objects instead of
  // quoted strings.
  for (const std::string& m : history_) lines.push_back(Json::parse(m));
  send_(at, Envelope(kHostName, "GetMessageHistories", Json{{"messagesData", lines}}.dump(), ""));
}

void ChatRoomHost::Left(uint16_t at) {
  clients_.erase(at);
  sentLists_.erase(at);
  // Runs after the client is erased, so the leaver is sent nothing; one that was never listed
  // changes no list.
  if (listed_.erase(at)) BroadcastPlayers();
}

void ChatRoomHost::BroadcastPlayers(bool onlyChanged) {
  // Who each listed blocker keeps from himself: those get the list without him.
  std::map<uint16_t, std::set<std::string>> kept;
  // Every listed key must also be in `clients_`, or `at` throws.
  if (blocks_)
    for (const auto& [at, p] : listed_)
      if (auto names = blocks_(clients_.at(at).playerId); !names.empty()) kept[at] = std::move(names);
  // The view is one-sided: if A blocks B, B's list lacks A, while A's still shows B.
  const auto list = [&](const std::string& to) {
    Json players = Json::array();
    for (const auto& [at, p] : listed_) {
      const auto k = kept.find(at);
      if (k == kept.end() || !k->second.count(to))
        players.push_back({{"id", p.id}, {"username", p.username}, {"country", p.country}, {"isMaster", false}});
    }
    players.push_back({{"id", ""}, {"username", kHostName}, {"country", ""}, {"isMaster", true}});
    return Envelope(kHostName, "GetOnlinePlayers", Json{{"players", players}}.dump(), "");
  };
  // Built once and shared; only a player whom some listed blocker hides from needs a list of his
  // own.
  const std::string everyone = list("");
  for (const auto& [at, c] : clients_) {
    const std::string& name = c.name;
    const bool hidden = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.second.count(name) > 0; });
    const std::string m = hidden ? list(c.name) : everyone;
    size_t& sent = sentLists_[at];
    const size_t digest = std::hash<std::string>{}(m);
    if (onlyChanged && sent == digest) continue;
    // Stored on full broadcasts too, so a later changed-only one compares with what the client
    // last got.
    sent = digest;
    send_(at, m);
  }
}

bool ChatRoomHost::Blocks(int64_t blocker, const std::string& sender) const {
  return blocks_ && blocks_(blocker).count(sender) > 0;
}

bool ChatRoomHost::MayWriteTo(int64_t playerId, const std::string& target, int64_t nowMs) {
  // Drops only windows already over, so the sweep gives nobody a fresh allowance early.
  if (addressees_.size() > 4096) std::erase_if(addressees_, [&](const auto& e) { return nowMs - e.second.minuteStartMs >= 60000; });
  Addressees& a = addressees_[playerId];
  // A fixed window, not a sliding one: opened at 100000 ms, it takes new names against the same
  // allowance until 159999 and starts empty at 160000.
  if (nowMs - a.minuteStartMs >= 60000) a = {nowMs, {}};
  // A name already written to in this window costs nothing more, even when the allowance is used
  // up.
  if (a.names.count(target)) return true;
  if (a.names.size() >= limits_.PrivateAddresseesPerMinute) return false;
  a.names[target] = true;
  return true;
}

bool ChatRoomHost::Private(uint16_t at, const Client& from, const std::string& target, const std::string& data, int64_t nowMs) {
  // These fail silently; the refusals below also return false but tell the sender why.
  if (target.empty() || target == from.name || data.size() > limits_.MaxPrivateBytes || !server::IsValidUtf8(data)) return false;
  const auto refuse = [&](const char* why) {
    send_(at, Envelope(kHostName, "PrivateRefused", why, target));
    return false;
  };
  std::vector<uint16_t> to;
  for (const auto& [other, oc] : clients_)
    if (oc.name == target) to.push_back(other);
  // A blocker is not there for the player it blocks.
  if (to.empty() || Blocks(clients_.at(to.front()).playerId, from.name)) return refuse(kNotOnline);
  // Asked last, because it records the target: a message to someone absent or blocking uses up no
  // allowance.
  if (!MayWriteTo(from.playerId, target, nowMs)) return refuse(kTooManyAddressees);
  const std::string out = Envelope(from.name, "Private", data, target);
  // The sender's own connections get a copy too, including the one that wrote.
  for (const auto& [other, oc] : clients_)
    if (oc.name == target || oc.playerId == from.playerId) send_(other, out);
  return true;
}

bool ChatRoomHost::Received(uint16_t at, std::string_view text, int64_t nowMs) {
  const auto from = clients_.find(at);
  if (from == clients_.end()) return false;
  const Client& c = from->second;
  // With exceptions off, bad JSON yields a discarded value, which fails the object check.
  const Json m = Json::parse(text, nullptr, false);
  if (!m.is_object()) return false;
  const std::string type = Text(m, "type");
  const std::string data = Text(m, "data");
  if (type == "AddPlayer") {
    const Json p = Json::parse(data, nullptr, false);
    if (!p.is_object()) return false;
    // Only the relay is the room's master.
    if (const auto master = p.find("isMaster"); master != p.end() && master->is_boolean() && master->get<bool>()) {
      dflog::Warning("chat room: " + c.name + " claimed to be the room's master");
      return false;
    }
    std::string country = Text(p, "country");
    // An unfit country is blanked, and the player is still listed.
    if (country.size() > limits_.MaxCountryBytes || !server::IsValidUtf8(country)) country.clear();
    listed_[at] = {std::to_string(c.playerId), c.name, std::move(country)};
    // Only those whose list it changed hear of it: repeating it floods nobody.
    BroadcastPlayers(true);
    return true;
  }
  if (type == "Public") {
    const Json line = Json::parse(data, nullptr, false);
    if (!line.is_object()) return false;
    const std::string said = Text(line, "message");
    if (said.empty() || Chars(said) > limits_.MaxPublicChars || !server::IsValidUtf8(said)) return false;
    // Rebuilt from the text alone, so any other field the client put in the line is dropped.
    const std::string out = Envelope(c.name, "Public", Json{{"message", said}}.dump(), "");
    for (const auto& [other, oc] : clients_)
      if (other != at) send_(other, out);
    while (history_.size() >= limits_.HistoryKept && !history_.empty()) history_.pop_front();
    // Room was made above, so the history never grows past the limit; a limit of 0 keeps none.
    if (limits_.HistoryKept > 0) history_.push_back(out);
    return true;
  }
  if (type == "Private") return Private(at, c, Text(m, "target"), data, nowMs);
  // "RequestRoom" needs nothing: a league's or a tournament's room is there for its members to join.
  return type == "RequestRoom";
}

}  // namespace signalsrv
