#pragma once
// Turns received push messages into local notifications: asks for the notification
// permission, registers the one channel and posts each message 15 seconds ahead. With
// the game open in front and its in-game notice there, the notice shows the message
// alone; in the background the phone's notification does.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/phone/notifications.h"
#include "platform/phone/permissions.h"

class ShowNotification : public engine::Component {
 public:
  static constexpr const char* kChannelId = "channel_id";

  static void SetBackends(std::shared_ptr<phone::Notifications> notifications,
                          std::shared_ptr<phone::Permissions> permissions);

  void ShowMessage(const std::string& title, const std::string& bd);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

 private:
  engine::Routine RequestNotificationPermission();

  int listener_ = 0;
  bool paused_ = false;
};

// Asks for the two permissions calls need. Nothing starts it on its own.
class ShowPermission : public engine::Component {
 public:
  static void SetPermissions(std::shared_ptr<phone::Permissions> permissions);
  engine::Routine RequestPermission();
};
