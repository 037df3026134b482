#include "client/match_presentation/fog_banks.h"

#include <cmath>
#include <string>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

// Its colour and depth are the sprite's own: drawn untinted, it is blended as it is.
const std::string kBankSprite = "fog_bank";

}  // namespace

std::vector<FogBanks::Bank> FogBanks::DefaultBanks() {
  return {{{0.10f, 0.22f}, {640, 330}, 34}, {{0.55f, 0.40f}, {560, 290}, 46},
          {{0.30f, 0.68f}, {620, 310}, 28}, {{0.85f, 0.84f}, {540, 270}, 52}};
}

void FogBanks::Awake() {
  if (banks.empty()) banks = DefaultBanks();
}

void FogBanks::OnEnable() {
  ++shown_;
  area_ = engine::ui::WorldRectOf(Owner());
}

void FogBanks::Update() {
  Drift(static_cast<float>(GetRuntime().Time().deltaTime));
  area_ = engine::ui::WorldRectOf(Owner());  // the screen may have turned or been resized
}

void FogBanks::AppendQuads(const engine::ui::Rect& rect, std::vector<engine::ui::SpriteQuad>& out) const {
  if (rect.Empty()) return;
  for (const Bank& b : banks) {
    // The bank's centre runs over the rect's width and a bank's width beyond it, then round again.
    const float track = rect.width + b.size.x;
    float x = std::fmod(b.at.x * rect.width + b.size.x / 2 + b.speed * drifted_, track);
    if (x < 0) x += track;
    engine::ui::SpriteQuad q;
    q.sprite = &kBankSprite;
    q.center = {rect.x + x - b.size.x / 2, rect.y + b.at.y * rect.height};
    q.size = b.size;
    out.push_back(q);
  }
}
