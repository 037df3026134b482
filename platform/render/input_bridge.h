#pragma once
// Game input into the UI: touches (canvas pixels) become touches in canvas space
// for the event system, typed text and editing keys go to the focused control, and
// the phone's back button and the window's close go to the handlers given.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/ui/pointer.h"
#include "platform/render/input_event.h"

namespace render {

class UiRenderer;

// The editing key of an SDL key name ("Return" -> Enter), or none.
std::optional<engine::ui::Key> KeyOfName(std::string_view name);

struct InputHandlers {
  std::function<void()> back;
  std::function<void()> quit;
  // The game went out of sight (true) or came back (false).
  std::function<void(bool paused)> pause;
};

void RouteInput(const InputEvent& event, const UiRenderer& mapping, const InputHandlers& handlers);

}  // namespace render
