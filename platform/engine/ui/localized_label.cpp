#include "platform/engine/ui/localized_label.h"

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {

void LocalizedLabel::Refresh() {
  if (Text* text = Owner().GetComponent<Text>()) text->SetText(Localize(key));
}

void LocalizedLabel::RefreshAll() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  for (LocalizedLabel* label : runtime->FindObjectsOfType<LocalizedLabel>(true)) label->Refresh();
}

}  // namespace engine::ui
