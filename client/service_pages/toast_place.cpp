#include "client/service_pages/toast_place.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/overlay_cover.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

// How far apart the tried places are, in canvas units.
constexpr float kStep = 4;

}  // namespace

void ToastPlace::Follow(engine::GameObject* panel, float home) {
  panel_ = panel;
  home_ = home;
}

bool ToastPlace::Place() {
  engine::GameObject* panel = panel_.Get();
  if (!panel || !panel->ActiveInHierarchy()) return false;
  auto* rect = panel->GetComponent<engine::ui::RectTransform>();
  if (!rect) return false;
  const engine::ui::Rect box = engine::ui::DrawnBox(*panel);
  if (box.Empty()) return false;
  const auto needed = engine::ui::NeededItems(&Owner());
  const std::size_t now = engine::ui::CoveredBy(box, needed).size();
  if (now == 0) return false;
  const auto roots = engine::ui::Canvas::RootCanvases();
  const engine::ui::Rect screen =
      roots.empty() ? engine::ui::Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
  const float at = rect->geometry.anchoredPosition.y;
  float best = at;
  std::size_t fewest = now;
  // Every place with the whole strip on the screen, nearest the edge's own first.
  for (float shift = screen.y - box.y; shift + box.Bottom() <= screen.Bottom(); shift += kStep) {
    engine::ui::Rect moved = box;
    moved.y += shift;
    const std::size_t covered = engine::ui::CoveredBy(moved, needed).size();
    const bool nearer = std::fabs(at + shift - home_) < std::fabs(best - home_);
    if (covered < fewest || (covered == fewest && covered < now && nearer)) {
      fewest = covered;
      best = at + shift;
    }
  }
  if (best == at) return false;
  rect->geometry.anchoredPosition.y = best;
  return true;
}
