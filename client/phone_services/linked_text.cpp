/*
 * Turns a tap into a link identifier, giving an empty string when the component has no LinkedText
 * or the tap hits no link.
 */
#include "client/phone_services/linked_text.h"

std::string LinkedText::LinkUnder(const engine::Component& tapped, const PointerEventData& pointer) {
  const auto* text = tapped.GetComponent<LinkedText>();
  if (!text) return {};
  const int index = text->FindIntersectingLink(pointer.x, pointer.y);
  return index < 0 ? std::string() : text->LinkId(index);
}
