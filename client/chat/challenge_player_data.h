#pragma once
// The challenges the menus send: the player chosen before the play-with-friends
// menu opened (from the chat window), and the chat handler that carries them.

#include <string>

#include "client/match/match_records.h"
#include "client/services/client_context.h"

class ChallegePlayerData {
 public:
  struct State {
    std::string selectedPlayer;
  };
  static inline std::string& selectedPlayer = ClientContext::Part<State>().selectedPlayer;

  // The offer as a challenge to the chosen player; false when nobody is chosen or
  // the chat is not connected (then nothing was sent).
  static bool SendMatchRequest(const ChallengeContent& content);
  // The offer published on a channel for anyone; false when the chat did not take it.
  static bool SendPublicMatch(const ChallengeContent& content, const std::string& channel);
  // The chat's clock in milliseconds, for the offer's stamp.
  static int64_t Now();
};
