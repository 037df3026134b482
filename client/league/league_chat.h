#pragma once
// The league scene's chat handler: the main menu's channels and the league's own
// (named by its id), whose open-room announcements become the lobby's rows.

#include "client/chat/vkr_main_menu_chat.h"

class LeagueChat : public VKR_MainMenuChat {
 public:
  // Announcements kept from the league channel's history.
  static constexpr int kAnnouncementHistory = 10;

  void SetActiveChannel() override;
  void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
};
