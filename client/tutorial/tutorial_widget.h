#pragma once
// The tutorial pop-up opened from the main menu's information button. Skip and
// Accept both return to the main menu and close it; on the phone's first log-in
// they also start the play-with-friends tutorial, once the tutorial provides one.

#include <functional>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class TutorialWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> _skipButton;
  engine::Ref<engine::ui::Button> _acceptButton;

  // Starts the play-with-friends tutorial; none until the tutorial subsystem sets it.
  static inline std::function<void()> startPlayWithFriendsTutorial;

 protected:
  void OnAwake() override;

 private:
  void Close();
};
