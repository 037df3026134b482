#pragma once
// Makes the links of a text open the chat's player menu for the user whose
// identifier the link carries.

#include <functional>
#include <string>

#include "client/phone_services/linked_text.h"
#include "platform/engine/ui/pointer.h"

class OpenProfileText : public engine::Component, public engine::ui::PointerHandler {
 public:
  // The chat widget's ShowPlayerMenu(user id); the chat window sets it while it is open.
  using PlayerMenu = std::function<void(const std::string& userId)>;
  static void SetPlayerMenu(PlayerMenu menu);

  void OnPointerClick(const PointerEventData& pointer);

  // A tap on the label, handed on where it landed.
  bool HandlesPointer(engine::ui::PointerKind kind) const override { return kind == engine::ui::PointerKind::Click; }
  void OnPointerClick(engine::ui::PointerEvent& e) override { OnPointerClick(PointerEventData{e.position.x, e.position.y}); }
};
