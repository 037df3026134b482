#pragma once
// A menu button that starts a match on this phone: against the bot it opens the
// play-against-the-bot menu; for pass and play both players choose a formation
// in turn and the match scene loads.

#include "client/match/local_match.h"
#include "platform/engine/component.h"

class PlayLocalMatchButton : public engine::Component {
 public:
  LocalOpponent opponent = LocalOpponent::Bot;
  void Play();

 protected:
  void Awake() override;
};
