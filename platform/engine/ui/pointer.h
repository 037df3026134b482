#pragma once
// Touches and the pointer events the event system routes to UI components.
// A mouse is one touch (finger 0); several fingers may be down at once.

#include <string_view>

#include "platform/engine/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // canvas space
};

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Vec2 scrollDelta;
  GameObject* pressed = nullptr;  // the object that received the press
  bool dragging = false;
};

enum class PointerKind { Down, Click, Drag, Scroll };

// Implemented by components that take pointer events; the event system hands each
// event to the nearest component, from the hit object up, that handles its kind.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerKind kind) const = 0;
  // A handler that intercepts gets the events of its kinds before the other handlers
  // of its object (a guided tour's item that passes a press on to its control later).
  virtual bool InterceptsPointer() const { return false; }
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
  virtual void OnScroll(PointerEvent&) {}
};

// BackTab: Tab with Shift held.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, BackTab };

// Implemented by components that take keyboard focus (input fields, buttons).
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnTextInput(std::string_view /*text*/) {}
  virtual void OnKey(Key /*key*/) {}
};

}  // namespace engine::ui
