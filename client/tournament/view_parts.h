#pragma once
// The tournament screens' parts are each optional in a layout: writing to or showing
// one that the layout left out does nothing.

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

namespace tournament_view {

inline void Say(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

inline void Show(const engine::Ref<engine::GameObject>& part, bool on) {
  if (part) part->SetActive(on);
}

template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  if (part) part->Owner().SetActive(on);
}

}  // namespace tournament_view
