#include "client/chat/private_conversations.h"

#include <algorithm>

#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"

PrivateConversations& PrivateConversations::Get() {
  static PrivateConversations conversations;
  return conversations;
}

// One list per player on the phone: another account logged in here sees none of it.
std::string PrivateConversations::StoreKey(const std::string& localId) { return std::string(kKey) + ":" + localId; }

std::vector<std::string> PrivateConversations::Partners(const std::string& localId) const {
  std::vector<std::string> names;
  const std::string stored = PlayerSettings::Store().GetString(StoreKey(localId));
  size_t at = 0;
  while (at < stored.size()) {
    const size_t comma = std::min(stored.find(',', at), stored.size());
    if (comma > at) names.push_back(stored.substr(at, comma - at));
    at = comma + 1;
  }
  // Stored oldest first; shown newest first.
  std::reverse(names.begin(), names.end());
  return names;
}

void PrivateConversations::AddPartner(const std::string& localId, const std::string& partner) {
  if (partner.empty() || partner == localId || partner.find(',') != std::string::npos) return;
  std::vector<std::string> names = Partners(localId);
  std::erase(names, partner);
  names.insert(names.begin(), partner);
  if (names.size() > kPartnersKept) names.resize(kPartnersKept);
  std::string stored;
  for (auto it = names.rbegin(); it != names.rend(); ++it) stored += (stored.empty() ? "" : ",") + *it;
  PlayerSettings::Store().SetString(StoreKey(localId), stored);
  if (onChanged) onChanged(partner);
}

void PrivateConversations::Add(const std::string& localId, const std::string& partner, const std::string& sender,
                               const std::string& text, bool unread) {
  if (partner.empty() || partner == localId) return;
  std::vector<Line>& l = lines_[partner];
  l.push_back({sender, text});
  if (l.size() > kLinesKept) l.erase(l.begin());
  if (unread) ++unread_[partner];
  AddPartner(localId, partner);
}

const std::vector<PrivateConversations::Line>& PrivateConversations::Lines(const std::string& partner) const {
  static const std::vector<Line> none;
  const auto it = lines_.find(partner);
  return it == lines_.end() ? none : it->second;
}

int PrivateConversations::Unread(const std::string& partner) const {
  const auto it = unread_.find(partner);
  return it == unread_.end() ? 0 : it->second;
}

int PrivateConversations::TakeUnread(const std::string& partner) {
  const int n = Unread(partner);
  unread_.erase(partner);
  return n;
}

void PrivateConversations::Clear() {
  lines_.clear();
  unread_.clear();
  mentions = 0;
}
