#pragma once
// The page that replaces an online match when rejoining it failed: the reason, the
// way home, and the result the server settled once it has.

#include <string>

#include "client/services/page.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class FailedToRejoinPage : public Page {
 public:
  // How often the server is asked for the match's result while it still settles it (every 3 s).
  static constexpr int kSettleTries = 40;
  engine::Ref<engine::ui::Text> _reasonText;
  engine::Ref<engine::ui::Button> _homeButton;

  void OnFailedToRejoin(const std::string& reason);
  void SetReason(const std::string& reason);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::ListenerId listener_ = 0;
};

// A retry button with its own cool-down: "Retry in 10 seconds", counting down.
class ButtonRetryDisconnect : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> popUpTxt;
  int WaitTime = 10;
  engine::Ref<engine::ui::Button> btn;

  static std::string RetryText(int seconds);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Pressed();
  engine::Routine CoolDown();
  engine::RoutineId routine_ = 0;
};
