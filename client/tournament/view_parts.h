#pragma once
// The tournament screens' parts are each optional in a layout: writing to or showing
// one that the layout left out does nothing.

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace tournament_view {

inline void Say(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// A name of any length in a box of fixed size (a title between the bar's buttons): the
// font is made smaller, to `smallest` at the least, until the text fits the box.
inline void SayFitted(const engine::Ref<engine::ui::Text>& text, const std::string& value, float largest, float smallest) {
  if (!text) return;
  text->SetText(value);
  text->fontSize = largest;
  const auto* rect = text->Owner().GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  const engine::ui::Vec2 box = rect->Size();
  for (float size = largest; size >= smallest; size -= 2) {
    text->fontSize = size;
    const engine::ui::Vec2 need = text->PreferredSize(text->wordWrap ? box.x : 0);
    if (need.x <= box.x && need.y <= box.y) return;
  }
}

inline void Show(const engine::Ref<engine::GameObject>& part, bool on) {
  if (part) part->SetActive(on);
}

template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  if (part) part->Owner().SetActive(on);
}

}  // namespace tournament_view
