/*
 * Passes received push messages on as local notifications, through backends that all instances
 * share. The receive listener lives from OnEnable to OnDisable, while Start asks for the
 * permission and registers the channel that ShowMessage later names. Without a notifications
 * backend a message is logged and goes no further, and the channel is registered only if
 * SetBackends came before Start.
 */
#include "client/phone_services/show_notification.h"

#include <chrono>
#include <utility>

#include "client/phone_services/notification_widget.h"
#include "client/phone_services/push_messaging_handler.h"
#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace {

struct Backends {
  std::shared_ptr<phone::Notifications> notifications;
  std::shared_ptr<phone::Permissions> permissions;
};

Backends& Shared() {
  static Backends backends;
  return backends;
}

}  // namespace

void ShowNotification::SetBackends(std::shared_ptr<phone::Notifications> notifications,
                                   std::shared_ptr<phone::Permissions> permissions) {
  Shared() = {std::move(notifications), std::move(permissions)};
}

// Replaces the permissions backend alone. ShowNotification uses the same one, since both classes
// read Shared().
void ShowPermission::SetPermissions(std::shared_ptr<phone::Permissions> permissions) {
  Shared().permissions = std::move(permissions);
}

void ShowNotification::OnEnable() {
  // The listener holds a Ref instead of a bare this, so a message that finds the component gone is
  // dropped.
  engine::Ref<ShowNotification> self(this);
  listener_ = PushMessagingHandler::AddReceiveListener([self](const std::string& title, const std::string& body) {
    if (ShowNotification* shower = self.Get()) shower->ShowMessage(title, body);
  });
}

void ShowNotification::OnDisable() {
  PushMessagingHandler::RemoveReceiveListener(listener_);
  listener_ = 0;
}

void ShowNotification::Start() {
  StartRoutine(RequestNotificationPermission());
  if (const auto& notifications = Shared().notifications) {
    notifications->RegisterChannel({kChannelId, "Default Channel", "Generic notifications", phone::Importance::Default});
  }
  dflog::Info("ShowMessage:<color=yellow>Register Channel</color>");
}

engine::Routine ShowNotification::RequestNotificationPermission() {
  // This copy of the shared pointer keeps the backend alive during the wait, even if SetBackends
  // replaces it meanwhile.
  const auto permissions = Shared().permissions;
  if (!permissions) co_return;
  std::shared_ptr<const phone::PermissionRequest> request =
      permissions->Request(std::string(phone::kPostNotificationsPermission));
  // The answer is the phone's business: a denied permission only means nothing shows.
  // (The wait holds a plain pointer: gcc 12 destroys captured shared pointers of a
  // coroutine's awaited temporaries twice.)
  const phone::PermissionRequest* pending = request.get();
  // request stays in the coroutine's frame until the wait ends, which keeps pending valid.
  co_await engine::WaitWhile([pending] { return pending->Pending(); });
}

void ShowNotification::ShowMessage(const std::string& title, const std::string& bd) {
  dflog::Info("ShowMessage,Title Channel:<color=yellow>" + phone::ForLog(title) + "</color>, Body:<color=yellow>" +
               phone::ForLog(bd) + "</color>");
  // While paused, the in-game notice is out of sight, so the phone's notification is sent even if
  // the notice would take pushes.
  if (!paused_ && NotificationWidget::ShowsPushes()) return;
  const auto& notifications = Shared().notifications;
  if (!notifications) return;
  notifications->Send({title, bd, std::chrono::system_clock::now() + std::chrono::seconds(15)}, kChannelId);
}

engine::Routine ShowPermission::RequestPermission() {
  const auto permissions = Shared().permissions;
  if (!permissions) co_return;
  permissions->Request(std::string(phone::kCameraPermission));
  // The second request follows after a fixed 0.2 seconds, whether or not the first has been
  // answered; neither answer is read here.
  co_await engine::WaitForSeconds(0.2);
  permissions->Request(std::string(phone::kRecordAudioPermission));
}
