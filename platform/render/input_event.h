#pragma once
// Input as the game sees it: touches first (a mouse is touch 0), keys, text.

#include <string>
#include <vector>

namespace render {

enum class TouchPhase { Began, Moved, Ended };

struct InputEvent {
  // Exposed: the window was resized, uncovered or its device reset; it is drawn afresh.
  // Paused / Resumed: the game went out of sight (a minimised window, an app sent to the
  // background) and came back.
  enum class Kind { Touch, Key, Text, Back, Quit, Exposed, Paused, Resumed };
  Kind kind = Kind::Touch;
  // Touch: finger id (0 = first finger / left mouse, 1 = second finger), phase, logical position.
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
  // Key: a key name as SDL gives it ("Return", "Backspace", "Tab", "Left", ...).
  std::string key;
  bool shift = false;
  bool ctrl = false;
  // Text: UTF-8 typed text.
  std::string text;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Everything that happened since the last call, in order.
  virtual std::vector<InputEvent> Poll() = 0;
};

// Events queued by a test or a script (the headless stand-in for a person).
class ScriptedInput final : public InputSource {
 public:
  void Push(InputEvent e) { queue_.push_back(std::move(e)); }
  void Tap(float x, float y, int finger = 0);
  void Type(const std::string& text);
  std::vector<InputEvent> Poll() override;

 private:
  std::vector<InputEvent> queue_;
};

}  // namespace render
