#include "platform/engine/fx/sprite_renderer.h"

#include <algorithm>

namespace engine::fx {
namespace {

std::vector<SpriteRenderer*>& ShownList() {
  static std::vector<SpriteRenderer*> shown;
  return shown;
}

}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::Shown() { return ShownList(); }

void SpriteRenderer::OnEnable() { ShownList().push_back(this); }

// Also before it is destroyed, so the list never holds a freed renderer.
void SpriteRenderer::OnDisable() { std::erase(ShownList(), this); }

}  // namespace engine::fx
