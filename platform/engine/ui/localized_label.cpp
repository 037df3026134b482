/*
 * Writes the text of a key into the label beside it and remembers what it wrote. While the label
 * still shows that string a refresh may replace it; a different text is taken as code's own and
 * left.
 */
#include "platform/engine/ui/localized_label.h"

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {

void LocalizedLabel::Refresh() {
  Text* text = Owner().GetComponent<Text>();
  if (!text) return;
  if (!shown_.empty() && text->GetText() != shown_) return;
  shown_ = Localize(key);
  text->SetText(shown_);
}

void LocalizedLabel::Attach(Text& text, std::string key) {
  LocalizedLabel* label = text.Owner().GetComponent<LocalizedLabel>();
  if (!label) label = text.Owner().AddComponent<LocalizedLabel>();
  label->key = std::move(key);
  // With nothing remembered, Refresh writes the new key's text whatever the label shows now.
  label->shown_.clear();
  label->Refresh();
}

void LocalizedLabel::RefreshAll() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  for (LocalizedLabel* label : runtime->FindObjectsOfType<LocalizedLabel>(true)) label->Refresh();
}

}  // namespace engine::ui
