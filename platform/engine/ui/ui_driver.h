#pragma once
// Drives the UI as a player would, for tests: finds controls by object name or by
// the label shown on them, presses them at their place on the screen (so whatever
// covers them gets the press instead), types into input fields, moves sliders, and
// reads what is shown. Frames run on the runtime's fake clock.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

class UiDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What breaks the layout rules on the screen as drawn now: a shown text that does not
// fit its box or leaves the screen, a control off the screen or too small to press,
// two controls covering each other, a text lying over a control it is no part of or
// over another text (judged where its lines are, not by its whole box). Only what is drawn after the last screen-wide
// backdrop counts (the rest cannot be seen or pressed).
std::vector<std::string> LayoutProblems();

// The part of the object's rect that can be seen: its rect cut by the masks above it
// (a row scrolled out of its list's view has none).
Rect ShownRectOf(const GameObject& object);

// The least side of a control, as a share of the screen's short side: a finger's width
// on a phone held either way.
inline constexpr float kLeastPressShare = 0.05f;

class UiDriver {
 public:
  UiDriver(Runtime& runtime, FakeClock& clock) : runtime_(runtime), clock_(clock) {}

  // Advances the clock by `dt` per frame and runs the frames.
  void Frames(int count = 1, double dt = 1.0 / 30);
  void Seconds(double seconds, double dt = 1.0 / 30);

  // The shown object with that name ("Parent/Child": of that name under an ancestor
  // of that name), else the shown control whose label reads so (exactly, then as a
  // part); null when there is none.
  GameObject* Find(std::string_view nameOrLabel) const;
  // Find, or throw an error that lists what is on the screen.
  GameObject& Get(std::string_view nameOrLabel) const;
  // An object by name whether shown or not (for checking what is hidden).
  GameObject* FindAny(std::string_view name) const;

  // Presses the middle of the control; true when the press reached it (or a child).
  bool Press(std::string_view nameOrLabel);
  // Whether a press at the middle of what is shown under that name would reach it (nothing over it).
  bool CanPress(std::string_view nameOrLabel) const;
  // How a typed edit ends: the focus taken away (as a press elsewhere), kept, or Enter
  // (which moves on to the next field, or presses the form's button in its last).
  enum class EndEdit { Leave, KeepFocus, Enter };
  // Presses the field and types the text.
  void Type(std::string_view field, std::string_view text, EndEdit end = EndEdit::Leave);
  // Drags a slider's handle to the place of `value`.
  void SetSlider(std::string_view slider, float value);

  // The shown text of the object and everything under it, lines joined by "\n".
  std::string Read(std::string_view nameOrLabel) const;
  bool IsShown(std::string_view nameOrLabel) const;
  // Every shown text on the screen, in drawing order ("name: text" lines).
  std::string Screen() const;

 private:
  Runtime& runtime_;
  FakeClock& clock_;
};

}  // namespace engine::ui
