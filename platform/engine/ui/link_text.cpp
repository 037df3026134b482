/*
 * Turns a point of canvas space into the id of the link under it: the text gives the character at
 * that point and its parsed runs give the character's link. A click then hands the id to onLink.
 */
#include "platform/engine/ui/link_text.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {

void LinkText::Awake() {
  // The text takes the presses itself (a label alone lets them through).
  if (Text* text = Owner().GetComponent<Text>()) text->raycastTarget = true;
}

std::optional<std::string> LinkAt(const GameObject& o, Vec2 position) {
  const Text* text = o.GetComponent<Text>();
  if (!text) return std::nullopt;
  const Rect box = WorldRectOf(o);
  if (!box.Contains(position)) return std::nullopt;
  // The height played its part in the box test; the character is found from the distance to the
  // left edge alone.
  const std::optional<size_t> at = text->IndexAt(position.x - box.x, box.width);
  return at ? text->Runs().LinkAt(*at) : std::nullopt;
}

std::optional<std::string> LinkText::LinkAt(Vec2 position) const { return ui::LinkAt(Owner(), position); }

void LinkText::OnPointerClick(PointerEvent& e) {
  if (const auto id = LinkAt(e.position); id && onLink) onLink(*id);
}

}  // namespace engine::ui
