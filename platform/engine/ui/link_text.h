#pragma once
// Makes the links of the text on its object pressable: a click on a character
// inside <link="id">...</link> hands that id on. The text must be on one line.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer.h"

namespace engine::ui {

// The link of the text on `o` under a point of canvas space, if any.
std::optional<std::string> LinkAt(const GameObject& o, Vec2 position);

class LinkText : public Component, public PointerHandler {
 public:
  std::function<void(const std::string& id)> onLink;

  // The link under a point of canvas space, if any.
  std::optional<std::string> LinkAt(Vec2 position) const;

  bool HandlesPointer(PointerKind kind) const override { return kind == PointerKind::Click; }
  void OnPointerClick(PointerEvent& e) override;

 protected:
  void Awake() override;
};

}  // namespace engine::ui
