#pragma once
// The exit confirmation of a match: Cancel closes it; Exit leaves the match - a
// spectator leaves the room for good, a player forfeits.

#include <functional>
#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class ConfirmExitWidget : public Widget {
 public:
  engine::Ref<engine::ui::Text> _infoText;
  engine::Ref<engine::ui::Button> _cancelButton;
  engine::Ref<engine::ui::Button> _exitButton;

  // What the realtime room client and the simulation runner tell the widget; the
  // lobby and the match client install these.
  struct Session {
    std::function<std::string()> localPlayerTag;  // "watcher", "spectator", "player"...
    std::function<bool()> inRoom;
    std::function<bool()> spectating;  // the last match was joined to watch
    std::function<void()> leaveRoomForGood;
    std::function<bool()> simulationRunning;
    std::function<void()> forfeitFirstLocalPlayer;
  };
  static Session& session();

  void Exit();

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;
};
