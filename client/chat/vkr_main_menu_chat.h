#pragma once
// The main menu's chat handler: the global channel, the player's country and the
// open offers (the last five), then the player's status online.

#include "client/chat/vkr_main_chat.h"

class VKR_MainMenuChat : public VKR_MainChat {
 public:
  void SetActiveChannel() override;
  virtual void ConnectToMainMenuChat();
  void StartNewConnect() { SetActiveChannel(); }
  // The channels in the order they are subscribed; the country's is the player's.
  static std::vector<std::pair<std::string, int>> MenuChannels(const std::string& country);
  // The lobby's pop-up of received challenges; while set, a challenge goes there.
  static inline std::function<void(const ChallengeData&)> challengeView;

 protected:
  // A challenge received opens the question: play now, or decline.
  void OnStart() override;
};
