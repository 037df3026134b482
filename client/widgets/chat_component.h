#pragma once
// The chat types, and one part of the chat notification pop-up that serves one of them.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class VKR_MainChat {
 public:
  enum class ChatType {
    None = 0,
    Global = 1,
    PM = 2,
    ChallengeStart = 3,
    Cantplay = 4,
    ChallengeHasSent = 5,
    CheckMatch = 6,
    ResponseCheckMatch = 7,
    PrivateChallenge = 8,
    PublicChallenge = 9,
    Mention = 10,
    Emoji = 11,
    ChallengeResponse = 12,
  };
};

class ChatComponent : public engine::Component {
 public:
  VKR_MainChat::ChatType chatType = VKR_MainChat::ChatType::None;
  void Show(bool on) { Owner().SetActive(on); }
};
