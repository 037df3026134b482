#include "client/service_pages/notification_banner.h"

#include <algorithm>
#include <utility>

#include "client/service_pages/ss_tools.h"
#include "platform/engine/runtime.h"

NotificationBanner::State& NotificationBanner::Shared() {
  static State state;
  return state;
}

void NotificationBanner::Post(const phone::PostedNotification& posted) {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  s.waiting.push_back(posted);
}

void NotificationBanner::SetClock(Clock clock) {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  s.clock = std::move(clock);
}

void NotificationBanner::ResetForTests() {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  s.waiting.clear();
  s.clock = nullptr;
}

std::vector<phone::PostedNotification> NotificationBanner::TakeDue(std::chrono::system_clock::time_point now) {
  State& s = Shared();
  std::lock_guard<std::mutex> hold(s.lock);
  std::vector<phone::PostedNotification> due;
  const auto isDue = [now](const phone::PostedNotification& p) { return p.notification.fireTime <= now; };
  std::copy_if(s.waiting.begin(), s.waiting.end(), std::back_inserter(due), isDue);
  std::erase_if(s.waiting, isDue);
  // Posted order breaks a tie of times.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  return due;
}

std::string NotificationBanner::Line(const phone::PostedNotification& posted) {
  const phone::Notification& n = posted.notification;
  if (n.title.empty()) return n.text;
  if (n.text.empty()) return n.title;
  return n.title + " - " + n.text;
}

void NotificationBanner::Update() {
  Clock clock;
  {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.waiting.empty()) return;
    clock = s.clock;
  }
  // One toast is on screen at a time: the latest due one says what is new (the reminders
  // of a start that is near come due together) and takes the place of the one before.
  const auto due = TakeDue(clock ? clock() : std::chrono::system_clock::now());
  if (due.empty()) return;
  if (engine::GameObject* before = shown_.Get(); before && !before->IsDestroyed()) engine::Runtime::Get().Destroy(before);
  SSTools::ShowActualMessage(Line(due.back()), SSTools::Position::top, SSTools::Time::sixSecond);
  shown_ = SSTools::LastToast();
}
