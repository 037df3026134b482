/*
 * Turns one input event at a time into a call on the shared event system or on the caller's
 * handlers. RouteInput chooses by the event's kind and translates key names and touch phases into
 * the UI's own types on the way. It keeps no state: focus lives in the event system, so events
 * must be routed in the order they happened.
 */
#include "platform/render/input_bridge.h"

#include <array>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/render/ui_renderer.h"

namespace render {
namespace {

using engine::ui::Key;

// The count must equal the rows: a spare row would hold an empty name, and KeyOfName("") would
// then find a key.
constexpr std::array<std::pair<std::string_view, Key>, 9> kKeys{{
    {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Left", Key::Left},
    {"Right", Key::Right},         {"Home", Key::Home},     {"End", Key::End},
    {"Return", Key::Enter},        {"Keypad Enter", Key::Enter}, {"Tab", Key::Tab},
}};

engine::ui::TouchPhase PhaseOf(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return engine::ui::TouchPhase::Began;
    case TouchPhase::Moved: return engine::ui::TouchPhase::Moved;
    case TouchPhase::Ended: return engine::ui::TouchPhase::Ended;
  }
  // Reached by a phase with no case above, so it ends as a cancelled touch.
  return engine::ui::TouchPhase::Canceled;
}

}  // namespace

std::optional<Key> KeyOfName(std::string_view name) {
  for (const auto& [keyName, key] : kKeys)
    if (keyName == name) return key;
  return std::nullopt;
}

void RouteInput(const InputEvent& event, const UiRenderer& mapping, const InputHandlers& handlers) {
  engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
  switch (event.kind) {
    case InputEvent::Kind::Touch:
      events.ProcessTouch({event.finger, PhaseOf(event.phase), mapping.ToUi(event.x, event.y)});
      break;
    case InputEvent::Kind::Text:
      events.TextInput(event.text);
      break;
    case InputEvent::Kind::Key:
      // Shift+Tab becomes BackTab; a name outside the table is dropped.
      if (auto key = KeyOfName(event.key)) events.KeyDown(*key == Key::Tab && event.shift ? Key::BackTab : *key);
      break;
    case InputEvent::Kind::Back:
      // A field being edited takes the back button as the end of the edit first.
      if (events.Selected() && events.Selected()->GetComponent<engine::ui::InputField>()) {
        // Sent while the field is still selected, because clearing the selection first would leave
        // Escape without its target.
        events.KeyDown(Key::Escape);
        events.SetSelected(nullptr);
      } else if (handlers.back) {
        handlers.back();
      }
      break;
    case InputEvent::Kind::Quit:
      if (handlers.quit) handlers.quit();
      break;
    case InputEvent::Kind::Paused:
    case InputEvent::Kind::Resumed:
      if (handlers.pause) handlers.pause(event.kind == InputEvent::Kind::Paused);
      break;
    case InputEvent::Kind::Exposed:
      break;
  }
}

}  // namespace render
