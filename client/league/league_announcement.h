#pragma once
// One announcement of the league channel: a member opened a league room and waits
// in it. The row shows how often the player met that member and offers Play (which
// joins that room by its name) while games against the member are left, for a
// minute after the announcement arrived.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class PlayerListLeagueViewItem : public engine::Component {
 public:
  static constexpr double kPlaySeconds = 60;
  static constexpr const char* kMessageKey = "League.LetsPlay";

  engine::Ref<engine::ui::Text> messageText, _currentMatch;
  engine::Ref<engine::ui::Button> playButton;
  std::string sender, room;
  std::function<void(PlayerListLeagueViewItem&)> onPlay;

  // Shows the announcement of `playerName`, played `played` of `maxChallenge` times.
  void Init(const std::string& playerName, const std::string& roomName, int played, int maxChallenge);
  bool Playable() const { return playable_; }

 protected:
  void Update() override;

 private:
  bool playable_ = false, bound_ = false;
  double shownFor_ = 0;
};

void RegisterLeagueAnnouncementType();
