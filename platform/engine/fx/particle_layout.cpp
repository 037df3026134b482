/*
 * Turns layout JSON into particle settings and makes the particle component available to layouts
 * under a type name. Once registered, the callback runs for a layout's component entry: it adds
 * the component to the object, then fills its settings, position and autoplay flag from the same
 * JSON object.
 */
#include "platform/engine/fx/particle_layout.h"

#include "platform/engine/game_object.h"

namespace engine::fx {

ParticleSettings ReadParticleSettings(const ui::Json& p) {
  using ui::Read;
  // Starts from the defaults, and each read passes the current value as its fallback, so an absent
  // key changes nothing.
  ParticleSettings s;
  s.duration = Read<float>(p, "duration", s.duration);
  s.loop = Read<bool>(p, "loop", s.loop);
  s.rate = Read<float>(p, "rate", s.rate);
  s.burst = Read<int>(p, "burst", s.burst);
  s.maxParticles = Read<int>(p, "maxParticles", s.maxParticles);
  s.lifetime = Read<float>(p, "lifetime", s.lifetime);
  s.lifetimeSpread = Read<float>(p, "lifetimeSpread", s.lifetimeSpread);
  s.speedMin = Read<float>(p, "speedMin", s.speedMin);
  s.speedMax = Read<float>(p, "speedMax", s.speedMax);
  s.direction = Read<float>(p, "direction", s.direction);
  s.spread = Read<float>(p, "spread", s.spread);
  // An absent key hands over a null value, for which the default vector is kept.
  s.gravity = ui::ReadVec2(p.value("gravity", ui::Json()), s.gravity);
  s.area = ui::ReadVec2(p.value("area", ui::Json()), s.area);
  s.spinMin = Read<float>(p, "spinMin", s.spinMin);
  s.spinMax = Read<float>(p, "spinMax", s.spinMax);
  s.rotationMin = Read<float>(p, "rotationMin", s.rotationMin);
  s.rotationMax = Read<float>(p, "rotationMax", s.rotationMax);
  s.aspect = Read<float>(p, "aspect", s.aspect);
  s.startColor = ui::ReadColor(p.value("startColor", ui::Json()), s.startColor);
  s.endColor = ui::ReadColor(p.value("endColor", ui::Json()), s.endColor);
  s.startColorAlt = ui::ReadColor(p.value("startColorAlt", ui::Json()), s.startColorAlt);
  // Naming a second colour is enough to turn the mix on, even beside "randomStartColor": false.
  s.randomStartColor = p.contains("startColorAlt") || Read<bool>(p, "randomStartColor", s.randomStartColor);
  s.startSize = Read<float>(p, "startSize", s.startSize);
  s.endSize = Read<float>(p, "endSize", s.endSize);
  s.sprite = Read<std::string>(p, "sprite", s.sprite);
  // Has to follow the sprite: with no sprite named the default is a circle, with one it is not. An
  // explicit "circle" overrides either.
  s.circle = Read<bool>(p, "circle", s.sprite.empty());
  s.deactivateWhenDone = Read<bool>(p, "deactivateWhenDone", s.deactivateWhenDone);
  return s;
}

void RegisterParticleComponent() {
  // Makes repeated calls harmless; a type already registered under this name stays.
  if (ui::IsComponentTypeRegistered("ParticleSystem")) return;
  ui::RegisterComponentType("ParticleSystem", [](GameObject& o, const ui::Json& p, ui::LayoutBinder&) {
    auto* system = o.AddComponent<ParticleSystem>();
    system->settings = ReadParticleSettings(p);
    // Position and autoplay are fields of the component, not of its settings, so they are read
    // here.
    system->position = ui::ReadVec2(p.value("position", ui::Json()), system->position);
    // Unless the layout asks for it, the effect waits for a call to Play.
    system->playOnAwake = ui::Read<bool>(p, "playOnAwake", false);
  });
}

}  // namespace engine::fx
