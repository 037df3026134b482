#pragma once
// The challenges received, one row per challenger (a repeat replaces the row), each
// open for ten seconds of game time (a timer per row): Play (or "Play Later" while in a match) accepts, Decline
// answers "busy". A second accept while one is being accepted is refused.

#include <string>
#include <vector>

#include "client/match/match_records.h"
#include "client/services/game_states.h"
#include "client/services/vkr_timer.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class ChallengeInfo : public engine::Component {
 public:
  static constexpr double kWindowSeconds = 10;

  engine::Ref<engine::ui::Text> PlayerNameText, amountText, lableText, Challtime, playText;
  engine::Ref<engine::ui::Button> playButton, declineButton;
  ChallengeData challengeData;
  bool receiveChallenge = false;

  void ReceiveChallenge(const ChallengeData& data, bool inRoom);
  // Whole seconds left of the answer window.
  int SecondsLeft() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Expire();
  VKR_Timer::Handle window_;
};

class ChallengePopup : public engine::Component {
 public:
  static inline engine::Ref<ChallengePopup> current;
  engine::Ref<engine::GameObject> panel, container;
  std::string rowTemplate = "ChallengeRow";

  void ReceiveChallenge(const ChallengeData& data);
  void PlayNow(ChallengeInfo& row);
  void Reject(ChallengeInfo& row);
  void Remove(ChallengeInfo& row);
  const std::vector<engine::Ref<ChallengeInfo>>& Rows() const { return rows_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CloseWindows();
  void Show();
  CurrentState reset_, close_;
  std::vector<engine::Ref<ChallengeInfo>> rows_;
};

void RegisterChallengePopupTypes();
