/*
 * Keeps a mask on the selected disc by asking discPoint for the disc's canvas position. SetTarget
 * records the selection, onSelected then attaches and shows the mask, and onReleased hides it.
 * Attach, SetPosition and Update all do nothing without a selection, so SetTarget has to come
 * first.
 */
#include "client/tutorial/t_ui_attach_mask_selected_disk.h"

#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_simulation.h"
#include "client/tutorial/coach_pointer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace {

// The raw value counts in steps of 1/65536: 65536 gives 1.0 and 98304 gives 1.5.
float ToFloat(Fixed v) { return static_cast<float>(v.Raw) / 65536.0f; }

std::optional<engine::ui::Vec2> DiscOnCanvas(int player, int discIndex) {
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game && game->IsRunning() ? game->Verified() : nullptr;
  // Player and index are checked before the entity lookup: players are 0 and 1, and indices stop
  // below PlayerDiscCount.
  if (!f || player < 0 || player > 1 || discIndex < 0 || discIndex >= Constants::PlayerDiscCount) return std::nullopt;
  const auto disc = rules::GetDiscEntity(*f, player, discIndex);
  if (disc.IsNone()) return std::nullopt;
  const FixedVector2 at = rules::PositionOf(*f, disc);
  return match_play::MatchCamera::ToCanvas(*f, {ToFloat(at.X), ToFloat(at.Y)});
}

}  // namespace

void T_UIAttachMaskSelectedDisk::Awake() {
  // A function set before Awake is kept.
  if (!discPoint) discPoint = DiscOnCanvas;
  ShowPictures(false);
  onSelected.AddListener([this] {
    Attach();
    // Passes the flag instead of true, so the event without a selection leaves the mask hidden.
    ShowPictures(selected_);
  });
  onReleased.AddListener([this] { ShowPictures(false); });
}

void T_UIAttachMaskSelectedDisk::SetTarget(bool active, int player_, int discIndex_, engine::GameObject* newTarget) {
  SelectedDiskEvent::SetTarget(active, player_, discIndex_, newTarget);
  selected_ = active;
}

void T_UIAttachMaskSelectedDisk::Attach() {
  if (!selected_) return;
  _myRect = &Owner();
  auto* mine = GetComponent<engine::ui::RectTransform>();
  if (engine::GameObject* disc = selectedTarget.Get())
    if (auto* theirs = disc->GetComponent<engine::ui::RectTransform>(); mine && theirs) {
      mine->geometry.anchorMin = theirs->geometry.anchorMin;
      mine->geometry.anchorMax = theirs->geometry.anchorMax;
      mine->geometry.pivot = theirs->geometry.pivot;
    }
  SetPosition();
  // The second player's discs are seen from the other side: each attach turns the mask.
  if (mine && player == 1) mine->geometry.scale.x *= -1;
}

void T_UIAttachMaskSelectedDisk::SetPosition() {
  if (!selected_ || !discPoint) return;
  const std::optional<engine::ui::Vec2> at = discPoint(player, discIndex);
  // Without a known position the mask stays where it was.
  if (!at) return;
  // Its place within the topmost parent (the screen's canvas), scaled from its centre by the ratio.
  engine::GameObject* top = &Owner();
  while (top->Parent()) top = top->Parent();
  const engine::ui::Rect screen = engine::ui::WorldRectOf(*top);
  const engine::ui::Vec2 centre{screen.x + screen.width / 2, screen.y + screen.height / 2};
  // With the screen's centre at 400, the disc at 500 and a ratio of 0.5, the mask lands at 450; a
  // ratio of 1 puts it exactly on the disc.
  PlaceCentreAt(Owner(), {centre.x + (at->x - centre.x) * ratio[0], centre.y + (at->y - centre.y) * ratio[1]});
}

void T_UIAttachMaskSelectedDisk::Update() {
  // A missing selectedTarget doesn't stop the following, since the position comes from discPoint;
  // a target that exists but is inactive does.
  if (alwaysUpdate && selected_ && (!selectedTarget || selectedTarget->ActiveInHierarchy())) SetPosition();
}

void T_UIAttachMaskSelectedDisk::ShowPictures(bool on) {
  for (auto* image : Owner().GetComponentsInChildren<engine::ui::Image>(true)) image->SetEnabled(on);
}
