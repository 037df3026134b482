/*
 * Both items set the text before they switch their object on or off, so a block that appears
 * already carries its new text.
 */
#include "client/phone_services/text_content_item.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

void LabelTextItem::UpdateText(const std::string& text, bool show) {
  SetText(text);
  Owner().SetActive(show);
}

void ScreenTextItem::UpdateText(const std::string& text, bool show) {
  if (auto* t = GetComponent<engine::ui::Text>()) t->SetText(text);
  Owner().SetActive(show);
}
