/*
 * Keeps the channels by id and numbers each accepted notification before handing it to the
 * subclass through Deliver. The desktop version logs it and passes it on at once, so waiting for
 * fireTime is left to the sink.
 */
#include "platform/phone/notifications.h"

#include <ctime>

#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace phone {

void Notifications::RegisterChannel(NotificationChannel channel) {
  // The id is copied, as it serves both as the map key and inside the stored channel.
  std::string id = channel.id;
  channels_[std::move(id)] = std::move(channel);
}

std::optional<NotificationChannel> Notifications::Channel(std::string_view id) const {
  const auto it = channels_.find(id);
  if (it == channels_.end()) return std::nullopt;
  return it->second;
}

std::optional<int> Notifications::Send(Notification notification, std::string_view channelId) {
  if (!channels_.contains(channelId)) {
    dflog::Warning("notification refused: no channel \"" + ForLog(channelId) + "\" is registered");
    return std::nullopt;
  }
  // The number is taken only after the channel test, so a refused notification uses none up.
  const PostedNotification posted{nextId_++, std::string(channelId), std::move(notification)};
  Deliver(posted);
  return posted.id;
}

void DesktopNotifications::Deliver(const PostedNotification& posted) {
  const std::time_t due = std::chrono::system_clock::to_time_t(posted.notification.fireTime);
  std::tm local{};
  localtime_r(&due, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
  dflog::Info("notification " + std::to_string(posted.id) + " on " + posted.channelId + " due " + when + ": " +
              ForLog(posted.notification.title) + " - " + ForLog(posted.notification.text, 500));
  // The sink is optional, and calling an empty std::function would throw.
  if (sink_) sink_(posted);
}

}  // namespace phone
