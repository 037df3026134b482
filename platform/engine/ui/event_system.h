#pragma once
// Routes touches to the UI: a press goes to the topmost object under it (canvases by
// sorting order, siblings in drawing order, children over their parent), skipping
// what a canvas group hides from presses and what a mask clips away. A canvas group
// that takes presses consumes them over its rect even where nothing handles them.
// Keyboard text and keys go to the selected object (the focused input field).

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/pointer.h"

namespace engine::ui {

class EventSystem {
 public:
  static EventSystem& Get();

  // Pointer input, in canvas space.
  void ProcessTouch(const Touch& touch);
  void Click(Vec2 position, int fingerId = 0);
  void Drag(Vec2 from, Vec2 to, int steps = 4, int fingerId = 0);
  void Scroll(Vec2 position, Vec2 delta);

  // The topmost object under `position` that takes presses, or null.
  GameObject* Raycast(Vec2 position) const;
  // Every finger now down, by finger id, for game code that reads touches itself.
  std::vector<Touch> ActiveTouches() const;
  // Raised for every touch before it is routed; `overUi` tells whether the UI took it.
  Event<const Touch&, bool> touchReceived;

  // Keyboard focus.
  GameObject* Selected() const { return selected_.Get(); }
  void SetSelected(GameObject* object);
  void TextInput(std::string_view text);
  // Raised for all typed text before the focused field gets it; `toField` tells
  // whether a field has the focus (game keys are for when none has).
  Event<std::string_view, bool> textReceived;
  void KeyDown(Key key);

  float dragThreshold = 10;

  // Forgets every pointer and the focus (between tests and on scene loads).
  void Reset();

 private:
  struct Pointer {
    Touch last;
    Vec2 pressPosition;
    Ref<GameObject> pressObject;
    Ref<Component> downHandler;
    Ref<Component> clickHandler;
    Ref<Component> dragHandler;
    bool dragging = false;
  };
  PointerEvent EventFor(const Pointer& p, Vec2 position) const;
  void Press(const Touch& touch);
  void Move(Pointer& p, const Touch& touch);
  void Release(Pointer& p, const Touch& touch);

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
};

// The nearest enabled component from `object` up that handles `kind`, or null.
Component* FindPointerHandler(GameObject* object, PointerKind kind);

}  // namespace engine::ui
