#include "client/chat/vkr_main_menu_chat.h"

#include "client/api/player_data.h"
#include "client/chat/chat_instance.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby_pages/status_views.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "platform/engine/ui/rich_text.h"

std::vector<std::pair<std::string, int>> VKR_MainMenuChat::MenuChannels(const std::string& country) {
  std::vector<std::pair<std::string, int>> channels{{k_GlobalChannel, -1}};
  if (!country.empty()) channels.push_back({country, -1});
  channels.push_back({k_PublicMatch, 5});
  return channels;
}

void VKR_MainMenuChat::SetActiveChannel() {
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
    if (challengeView) {
      challengeView(request);
      return;
    }
    ConfirmationWidget::ConfirmInfo info;
    info.title = "Challenge";
    info.content = engine::ui::EscapeRichText(request.player1) + " challenges you to a match";
    info.onClickYes = [self, request] {
      if (!self) return;
      const bool now = !(PhotonInterface::Existing() && PhotonInterface::Existing()->Get() &&
                         PhotonInterface::Existing()->Get()->InRoom());
      self->AcceptRequest(now, request, ChallengeSource::Private);
      self->StartPWFRequest(now, ChallengeSource::Private, request);
    };
    info.onClickNo = [self, request] {
      if (self) self->DeclinePWFRequest(request.player1, "");
    };
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, info);
  };
}
