/*
 * Keeps each local player's blocked names as one comma-separated string in the stored settings.
 * Nothing is cached: every query parses the string again, and a change rewrites it whole.
 */
#include "client/chat/chat_block_list.h"

#include <algorithm>
#include <set>

#include "client/chat/chat_instance.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"

namespace chat_block {

namespace {

std::string Key(const std::string& localId) { return "chat_blocked:" + localId; }

std::set<std::string> Read(const std::string& localId) {
  std::set<std::string> names;
  const std::string stored = PlayerSettings::Store().GetString(Key(localId));
  size_t at = 0;
  while (at < stored.size()) {
    // The last name has no comma after it, so npos is clamped to the end. Empty pieces are
    // skipped: "bo,,al" reads as al and bo.
    const size_t comma = std::min(stored.find(',', at), stored.size());
    if (comma > at) names.insert(stored.substr(at, comma - at));
    at = comma + 1;
  }
  return names;
}

}  // namespace

bool IsBlocked(const std::string& localId, const std::string& player) { return !player.empty() && Read(localId).count(player); }

void SetBlocked(const std::string& localId, const std::string& player, bool blocked) {
  // A name with a comma would come back as two names, so it is not stored.
  if (player.empty() || player.find(',') != std::string::npos) return;
  std::set<std::string> names = Read(localId);
  if (blocked) names.insert(player);
  else names.erase(player);
  std::string stored;
  for (const std::string& n : names) stored += (stored.empty() ? "" : ",") + n;
  PlayerSettings::Store().SetString(Key(localId), stored);
  // The chat is told after the list is stored, so a lookup made from there sees the new state.
  if (ChatInstance* chat = ChatInstance::Existing()) chat->BlockChanged(player, blocked);
}

std::vector<std::string> Blocked(const std::string& localId) {
  const std::set<std::string> names = Read(localId);
  return {names.begin(), names.end()};
}

}  // namespace chat_block
