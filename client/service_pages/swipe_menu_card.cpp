/*
 * While the pointer is held, each fixed step copies the bar's value; after release the copy stays
 * put and selects the card the bar eases to, while card scales ease to 1 or 0.9.
 */
#include "client/service_pages/swipe_menu_card.h"

#include <vector>

#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

float Toward(float from, float to, float share) { return from + (to - from) * share; }

}  // namespace

void Swipe_MenuCard::FixedUpdate() {
  const size_t n = Owner().ChildCount();
  if (n == 0 || !scrollBar) return;
  // One card has the whole bar to itself.
  const float distance = n > 1 ? 1.0f / static_cast<float>(n - 1) : 1.0f;
  const float half = distance / 2;
  const bool held = pointerHeld ? pointerHeld() : !engine::ui::EventSystem::Get().ActiveTouches().empty();
  if (held) scroll_pos_ = scrollBar->Value();

  for (size_t i = 0; i < n; ++i) {
    const float position = n > 1 ? distance * static_cast<float>(i) : 0.0f;
    // With 3 cards the positions are 0, 0.5 and 1 and half is 0.25, so a remembered 0.6 selects
    // the middle card; the bar then goes from 0.6 to 0.59 in the first step.
    const bool inBand = scroll_pos_ < position + half && scroll_pos_ > position - half;
    if (inBand && !held) scrollBar->SetValue(Toward(scrollBar->Value(), position, 0.1f));
    if (auto* rect = Owner().Child(i)->GetComponent<engine::ui::RectTransform>()) {
      const float target = inBand ? 1.0f : 0.9f;
      rect->geometry.scale = {Toward(rect->geometry.scale.x, target, 0.1f), Toward(rect->geometry.scale.y, target, 0.1f)};
    }
  }
}
