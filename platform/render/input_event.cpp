/*
 * Queues scripted taps and typed text in call order until Poll hands over the whole batch.
 */
#include "platform/render/input_event.h"

namespace render {

void ScriptedInput::Tap(float x, float y, int finger) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.finger = finger;
  e.x = x;
  e.y = y;
  e.phase = TouchPhase::Began;
  queue_.push_back(e);
  // Finger and position carry over from the press.
  e.phase = TouchPhase::Ended;
  queue_.push_back(e);
}

void ScriptedInput::Type(const std::string& text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = text;
  queue_.push_back(std::move(e));
}

std::vector<InputEvent> ScriptedInput::Poll() {
  std::vector<InputEvent> out;
  // Leaves queue_ empty, so no event is delivered twice.
  out.swap(queue_);
  return out;
}

}  // namespace render
