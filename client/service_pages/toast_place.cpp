#include "client/service_pages/toast_place.h"

#include <cmath>
#include <cstdlib>
#include <utility>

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
  // What the front screen shows comes first; what a popup's backdrop dims is still read.
  const auto needed = engine::ui::NeededItems(&Owner());
  const auto dimmed = engine::ui::NeededItems(&Owner(), true);
  const auto cover = [&](const engine::ui::Rect& r) {
    return std::pair{engine::ui::CoveredBy(r, needed).size(), engine::ui::CoveredBy(r, dimmed).size()};
  };
  const auto now = cover(box);
  if (now == std::pair<std::size_t, std::size_t>{0, 0}) return false;
  const auto roots = engine::ui::Canvas::RootCanvases();
  const engine::ui::Rect screen =
      roots.empty() ? engine::ui::Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
  const float at = rect->geometry.anchoredPosition.y;
  float best = at;
  auto fewest = now;
  // Every place with the whole strip on the screen, nearest the edge's own first.
  for (float shift = screen.y - box.y; shift + box.Bottom() <= screen.Bottom(); shift += kStep) {
    engine::ui::Rect moved = box;
    moved.y += shift;
    const auto covered = cover(moved);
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
