#include "client/widgets/avatar_position.h"

#include "platform/engine/ui/rect_transform.h"

void AvatarPosition::SetPos(int pos) {
  float x = 0;
  switch (pos) {
    case 0: x = 0.5f; break;
    case 1: x = 1; break;
    case -1: x = 0; break;
    default: return;
  }
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (!rt) return;
  // The bottom edge is y = 1 in canvas space, which grows downwards.
  rt->geometry.anchorMin = rt->geometry.anchorMax = rt->geometry.pivot = {x, 1};
}
