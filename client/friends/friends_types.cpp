/*
 * Gathers the registration of the friends, player list, challenge, chat view and stream components
 * into one call, so that a caller needs this one function and none of the pages' own headers.
 */
#include "client/friends/friends_types.h"

#include "client/friends/challenge_popup.h"
#include "client/friends/chat_view_match.h"
#include "client/friends/friends_page.h"
#include "client/friends/online_players_page.h"
#include "client/friends/player_lobby_page.h"
#include "client/friends/player_row.h"
#include "client/friends/search_player_page.h"
#include "client/friends/stream_page.h"

void RegisterFriendsUi() {
  RegisterPlayerRowType();
  RegisterFriendsPageType();
  RegisterSearchPlayerType();
  RegisterOnlinePlayersType();
  RegisterPlayerLobbyType();
  RegisterChallengePopupTypes();
  RegisterChatViewMatchType();
  RegisterStreamPageTypes();
}
