/*
 * Sums the unread texts over the local player's conversation partners, adds the mentions for
 * Source::All, and restarts the badge from that sum each time it is enabled.
 */
#include "client/chat/unread_badge.h"

#include "client/chat/private_conversations.h"
#include "client/services/player_settings.h"

int UnreadBadge::Held(Source source) {
  const PrivateConversations& c = PrivateConversations::Get();
  int n = 0;
  for (const std::string& partner : c.Partners(PlayerSettings::LocalPlayerID())) n += c.Unread(partner);
  return source == Source::All ? n + c.mentions : n;
}

void UnreadBadge::OnEnable() {
  _text = label.Get();
  Counter<int>::OnEnable();
  // Zeroed first, because Held gives the whole number and not a change.
  _count = 0;
  UpdateUI(Held(source));
}

void UnreadBadge::RemapReferences(const engine::CloneMap& map) {
  Counter<int>::RemapReferences(map);
  map.Remap(label);
}
