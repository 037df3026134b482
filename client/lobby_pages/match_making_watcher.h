#pragma once
// The waiting limits of the matchmaking screen: 20 seconds for an opponent, then
// 300 seconds for the match to start; past either the match is cancelled with a
// message that tells the player where to try again.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class MatchMakingPage;

class MatchMakingWatcher : public engine::Component {
 public:
  static constexpr const char* kCancelledTitle = "Match.Canceled";
  static constexpr const char* kChallengeAnother = "Page.MatchMakingMenu.ChallengeAnother";
  static constexpr const char* kGoToHub = "Page.MatchMakingMenu.GoToHub";

  int firstWaitTime = 20;
  int secondWaitTime = 300;
  engine::Ref<engine::ui::Text> timerText;
  engine::Ref<MatchMakingPage> _matchMaking;

  void ShowNotification();
  void OnMatchFailedHandler();
  void Stop(const std::string& reason);
  bool Waiting() const { return routine_ != 0; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Watch();
  void StopWatching();
  void ShowLine(const std::string& key, int left);
  engine::RoutineId routine_ = 0;
};
