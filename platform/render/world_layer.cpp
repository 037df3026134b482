/*
 * Holds the current layer without owning it; a layer's destructor unsets it, so a deleted layer is
 * not left current.
 */
#include "platform/render/world_layer.h"

namespace render {
namespace {
WorldLayer* gCurrent = nullptr;
}

WorldLayer::~WorldLayer() { Clear(this); }
void WorldLayer::SetCurrent(WorldLayer* layer) { gCurrent = layer; }
WorldLayer* WorldLayer::Current() { return gCurrent; }
void WorldLayer::Clear(WorldLayer* layer) {
  if (gCurrent == layer) gCurrent = nullptr;
}

}  // namespace render
