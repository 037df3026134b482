#include "client/calls/video_view.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"

// Sets the angle outright, so repeated calls do not add up; a null image is ignored.
void TurnView(engine::ui::Image* image, int degrees) {
  if (!image) return;
  if (auto* rt = image->Owner().GetComponent<engine::ui::RectTransform>()) rt->geometry.rotation = static_cast<float>(degrees);
}
