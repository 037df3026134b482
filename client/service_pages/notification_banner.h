#pragma once
// The phone's notifications on the desktop's screen: what the app posts waits until it
// is due and is then shown once, its title and text, as the toast at the top of the
// screen (on a phone the system's notification shade does this); one at a time, the
// latest due.

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/phone/notifications.h"

class NotificationBanner : public engine::Component {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // The desktop notifications' sink: keeps the notification until it is due.
  static void Post(const phone::PostedNotification& posted);
  // The clock the due times are read against; the wall clock unless set.
  static void SetClock(Clock clock);
  static void ResetForTests();
  // The kept notifications due at `now`, earliest first; each is handed out once.
  static std::vector<phone::PostedNotification> TakeDue(std::chrono::system_clock::time_point now);
  // What the toast says of a notification.
  static std::string Line(const phone::PostedNotification& posted);

 protected:
  void Update() override;

 private:
  struct State {
    std::mutex lock;
    std::vector<phone::PostedNotification> waiting;
    Clock clock;
  };
  static State& Shared();
  engine::Ref<engine::GameObject> shown_;  // the toast this banner has on screen
};
