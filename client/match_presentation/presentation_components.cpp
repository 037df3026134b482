/*
 * Registers the particle component and three small components with the layout loader, so that a
 * layout can create them by type name. Each factory adds its component to the given object and
 * reads its fields from the JSON, with the number in the call as the fallback.
 */
#include "client/match_presentation/presentation_components.h"

#include "client/match_presentation/small_components.h"
#include "platform/engine/fx/particle_layout.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_loader.h"

void RegisterPresentationComponents() {
  using engine::ui::Json;
  using engine::ui::Read;
  using engine::ui::RegisterComponentType;
  // One name stands for the whole set, so a second call returns before registering anything twice.
  // Registering this name elsewhere first would skip the others too.
  if (engine::ui::IsComponentTypeRegistered("RotateImageAnimator")) return;
  engine::fx::RegisterParticleComponent();
  RegisterComponentType("RotateImageAnimator", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder&) {
    o.AddComponent<RotateImageAnimator>()->__speed = Read<float>(p, "__speed", 150);
  });
  RegisterComponentType("HeartBeatAnimationEffect",
                        [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder&) {
                          auto* h = o.AddComponent<HeartBeatAnimationEffect>();
                          h->intensity = Read<float>(p, "intensity", 1.2f);
                          h->animSpeed = Read<float>(p, "animSpeed", 1);
                        });
  RegisterComponentType("AutoDestroy", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder&) {
    o.AddComponent<AutoDestroy>()->_destroyin = Read<float>(p, "_destroyin", 5);
  });
}
