#pragma once
// Local notifications: the app registers its channels once and posts
// notifications on a channel with the time they are due.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDoNotDisturb = false;
};

struct Notification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
};

struct PostedNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Registering an id again replaces the channel.
  void RegisterChannel(NotificationChannel channel);
  std::optional<NotificationChannel> Channel(std::string_view id) const;
  // Posts on a registered channel and returns the notification's id; an unknown
  // channel is refused with a logged line, as the phone would not show it.
  std::optional<int> Send(Notification notification, std::string_view channelId);

 protected:
  virtual void Deliver(const PostedNotification& posted) = 0;

 private:
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  int nextId_ = 1;
};

// Writes each notification to the log and hands it to a sink (the window shows it when due).
class DesktopNotifications : public Notifications {
 public:
  using Sink = std::function<void(const PostedNotification&)>;
  explicit DesktopNotifications(Sink sink = {}) : sink_(std::move(sink)) {}

 protected:
  void Deliver(const PostedNotification& posted) override;

 private:
  Sink sink_;
};

class FakeNotifications : public Notifications {
 public:
  std::vector<PostedNotification> posted;

 protected:
  void Deliver(const PostedNotification& p) override { posted.push_back(p); }
};

}  // namespace phone
