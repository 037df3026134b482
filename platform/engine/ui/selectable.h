#pragma once
// The base of controls a player presses: its interactable switch (together with
// the canvas groups above it), its visual state for the renderer and keyboard focus.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer.h"

namespace engine::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component, public PointerHandler, public KeyHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own switch, every canvas group above it, and live in the scene.
  bool IsInteractable() const;

  SelectionState State() const;
  bool IsPressed() const { return pressed_; }

  Ref<Graphic> targetGraphic;

  bool HandlesPointer(PointerKind kind) const override {
    return kind == PointerKind::Down || kind == PointerKind::Click;
  }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;

 protected:
  void RemapReferences(const CloneMap& map) override { map.Remap(targetGraphic); }

  bool pressed_ = false;

 private:
  bool interactable_ = true;
};

}  // namespace engine::ui
