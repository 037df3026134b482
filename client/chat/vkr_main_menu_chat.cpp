/*
 * Subscribes the main menu's channels and decides what happens to a received challenge.
 * SetActiveChannel drops the old subscriptions, resets the typed-into channel, and then connects
 * to the list MenuChannels builds.
 */
#include "client/chat/vkr_main_menu_chat.h"

#include "client/api/player_data.h"
#include "client/chat/chat_instance.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/lobby_pages/status_views.h"

std::vector<std::pair<std::string, int>> VKR_MainMenuChat::MenuChannels(const std::string& country) {
  // For the country "Norway" the list is Global, Norway, PublicMatch; without a country it is just
  // Global and PublicMatch.
  std::vector<std::pair<std::string, int>> channels{{k_GlobalChannel, -1}};
  if (!country.empty()) channels.push_back({country, -1});
  channels.push_back({k_PublicMatch, 5});
  return channels;
}

void VKR_MainMenuChat::SetActiveChannel() {
  // Must come before the connects below, or it would drop the new subscriptions too.
  if (ChatInstance* chat = ChatInstance::Existing()) chat->UnSubscribeAll();
  VKR_MainChatInput::chattingChannel = k_GlobalChannel;
  ConnectToMainMenuChat();
  StatusIndicator::ChangePwfChatStatus(true);
}

void VKR_MainMenuChat::ConnectToMainMenuChat() {
  const PlayerData* data = MainUser::GetPlayerData();
  for (const auto& [channel, history] : MenuChannels(data ? data->countryOfRecidence : std::string()))
    ConnectTo(channel, 0, history);
  if (ChatInstance* chat = ChatInstance::Existing(); chat && chat->Client()) chat->Client()->SetOnlineStatus(chat::proto::kOnline);
}

void VKR_MainMenuChat::OnStart() {
  engine::Ref<VKR_MainMenuChat> self(this);
  onChallengeReceived = [self](const ChallengeData& request) {
    // Looked up when a challenge arrives, not when this handler starts, so a view set or removed
    // later still counts.
    if (challengeView) {
      challengeView(request);
      return;
    }
    // A scene without the challenge pop-up cannot check the offer before it plays: the
    // challenger hears "not now", as from a player in a match, and nothing starts.
    if (!self) return;
    self->AcceptRequest(false, request, ChallengeSource::Private);
    self->StartPWFRequest(false, ChallengeSource::Private, request);
  };
}
