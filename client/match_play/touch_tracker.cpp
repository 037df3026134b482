/*
 * Collects touch events as they arrive and folds them into one record per finger, which is handed
 * out once a frame. The constructor subscribes Receive to the shared event system and the
 * destructor unsubscribes it, as the listener holds this object's address. TakeFrame copies the
 * records, then resets them for the next frame.
 */
#include "client/match_play/touch_tracker.h"

#include <algorithm>

#include "platform/engine/ui/event_system.h"

namespace match_play {

using engine::ui::TouchPhase;

TouchTracker::TouchTracker() {
  listener_ = engine::ui::EventSystem::Get().touchReceived.AddListener(
      [this](const engine::ui::Touch& t, bool overUi) { Receive(t, overUi); });
}

TouchTracker::~TouchTracker() { engine::ui::EventSystem::Get().touchReceived.RemoveListener(listener_); }

void TouchTracker::Receive(const engine::ui::Touch& t, bool overUi) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == t.fingerId; });
  if (t.phase == TouchPhase::Began) {
    // A press on a control belongs to the UI, not to the stadium.
    if (overUi && it == fingers_.end()) return;
    if (it != fingers_.end()) fingers_.erase(it);
    fingers_.push_back({{t.fingerId, TouchPhase::Began, t.position, {}}, false});
    return;
  }
  if (it == fingers_.end()) return;
  FrameTouch& touch = it->touch;
  // Several moves in one frame add up: from 0 to 3 to 5 reports a movement of 5.
  touch.deltaPosition = touch.deltaPosition + (t.position - touch.position);
  touch.position = t.position;
  // Began outlasts a move in the same frame, but an end replaces it, so a tap within one frame is
  // reported as Ended alone.
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) touch.phase = TouchPhase::Ended;
  else if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
}

std::vector<FrameTouch> TouchTracker::TakeFrame() {
  std::sort(fingers_.begin(), fingers_.end(),
            [](const Finger& a, const Finger& b) { return a.touch.fingerId < b.touch.fingerId; });
  std::vector<FrameTouch> out;
  for (const Finger& f : fingers_) out.push_back(f.touch);
  std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended; });
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
  }
  return out;
}

}  // namespace match_play
