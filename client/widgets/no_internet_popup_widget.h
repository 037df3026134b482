#pragma once
// The no-internet pop-up: Retry asks the network session to reconnect; Offline
// switches the client to offline play on the main menu.

#include <functional>

#include "client/services/widget.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class NoInternetPopUpWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> _retryButton;
  engine::Ref<engine::ui::Button> _offlineButton;

  // The network session's reconnection listens to this.
  static engine::Event<>& OnRetryReconnectButtonClick();
  // Whether a scene other than the menus is showing (the scenes' owner sets it);
  // Offline then goes back to the main menu.
  static std::function<bool()>& AwayFromMenu();

  void Show();
  void Hide();

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void Retry();
  void Offline();
};
