#include "client/phone_services/text_content_item.h"

#include "platform/engine/game_object.h"

void LabelTextItem::UpdateText(const std::string& text, bool show) {
  SetText(text);
  Owner().SetActive(show);
}
