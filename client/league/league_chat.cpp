/*
 * Joins the league's own channel beside those of the main menu and hands the public challenges
 * found there to the lobby, while messages of other channels go on to the base handler.
 */
#include "client/league/league_chat.h"

#include "client/chat/chat_record.h"
#include "client/league/league_lobby.h"
#include "client/match/game_manager.h"

namespace {

std::string LeagueChannel() {
  // Without a game manager the name is empty, and SetActiveChannel then joins no league channel.
  GameManager* gm = GameManager::Existing();
  return gm ? gm->recentMatch.gameData.gameID : std::string();
}

}  // namespace

void LeagueChat::SetActiveChannel() {
  VKR_MainMenuChat::SetActiveChannel();
  const std::string channel = LeagueChannel();
  if (!channel.empty()) ConnectTo(channel, 0, kAnnouncementHistory);
}

void LeagueChat::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) {
  // The empty name is tested as well: with no league in hand, both names could be empty and would
  // match.
  if (channelName != LeagueChannel() || channelName.empty()) {
    VKR_MainMenuChat::OnGetMessages(channelName, senders, messages);
    return;
  }
  SceneHandler_PWFLeague* lobby = SceneHandler_PWFLeague::singleton.Get();
  if (!lobby) return;
  // The sender is the one the chat service verified; the record only says which room.
  for (size_t i = 0; i < messages.size() && i < senders.size(); ++i) {
    const ChatData record = ChatData::Parse(messages[i]);
    if (record.Type() != ChatType::PublicChallenge) continue;
    if (const auto content = record.GetContent<ChallengeContent>()) lobby->OnAnnouncement(senders[i], *content);
  }
}
