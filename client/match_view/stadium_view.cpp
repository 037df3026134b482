/*
 * Turns the physics world and the entities of a simulation frame into world sprites and draws them
 * through a camera fitted to the stadium. Static colliders are chosen by tag and drawn as plain
 * shapes over their bounds, while discs and balls take their place from their transform and their
 * size from their body. DrawStadium ties it together: background, sprites, camera, drawing.
 * Nothing is kept between calls except the list of stadium choices, so each call reads the frame
 * anew. Where a frame has no physics world, a default pitch of 18 by 10 units and fallback radii
 * stand in.
 */
#include "client/match_view/stadium_view.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "platform/sim/engine_components.h"
#include "platform/sim/physics_frame/physics_frame.h"

namespace match_view {
namespace {

// Back to front. Scene pictures use their sorting order as the layer on this same scale, so
// renumbering these moves the pieces relative to those pictures.
enum Layer { kPitchLayer = 0, kGoalLayer = 1, kWallLayer = 2, kDiscLayer = 3, kBallLayer = 4 };

// Divides the raw integer by the raw value of one, in double so that large raw values lose nothing
// before the final rounding to float. A raw value of half kOneRaw gives 0.5.
float ToFloat(sim::Fixed f) { return static_cast<float>(static_cast<double>(f.Raw) / static_cast<double>(sim::Fixed::kOneRaw)); }
render::WorldPoint ToPoint(const sim::FixedVector2& v) { return {ToFloat(v.X), ToFloat(v.Y)}; }

// A static collider as a plain shape over its bounds in the world.
render::WorldSprite ShapeSprite(const sim::physics::StaticCollider& collider, render::Color fill, int layer) {
  // Centre and size come from the bounds: corners (2, 1) and (6, 2) give the centre (4, 1.5), a
  // width of 4 and a height of 1. Any shape other than a circle is drawn as an upright rectangle.
  render::WorldSprite s;
  s.fill = fill;
  s.layer = layer;
  const render::WorldPoint lo = ToPoint(collider.Bounds.Min), hi = ToPoint(collider.Bounds.Max);
  s.position = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  s.width = hi.x - lo.x;
  s.height = hi.y - lo.y;
  s.shape = collider.Geometry.Type == sim::physics::ShapeType::Circle ? render::WorldSprite::Shape::Circle
                                                          : render::WorldSprite::Shape::Rect;
  return s;
}

// The body's radius, else the fallback (an entity without physics).
float RadiusOf(const Frame& frame, EntityRef e, float fallback) {
  // Both the physics world and the entity's body may be absent; either case ends in the fallback.
  const sim::physics::World* world = sim::PhysicsWorld(frame);
  if (!world) return fallback;
  const sim::physics::Body* body = world->Get(sim::BodyOf(frame, e));
  return body ? ToFloat(body->Radius) : fallback;
}

render::WorldSprite BodySprite(const Frame& frame, EntityRef e, const sim::Transform2D& t, const std::string& image,
                               float fallbackRadius, int layer) {
  render::WorldSprite s;
  s.image = image;
  s.shape = render::WorldSprite::Shape::Circle;
  s.position = ToPoint(t.Position);
  // The sprite takes a diameter, so the discs' fallback radius of 0.5 makes a sprite 1 unit wide.
  s.width = s.height = 2 * RadiusOf(frame, e, fallbackRadius);
  // The transform's angle is in radians: pi / 2 becomes 90 degrees.
  s.rotationDegrees = ToFloat(t.Rotation) * 180.0f / std::numbers::pi_v<float>;
  s.layer = layer;
  return s;
}

// The side whose team the disc belongs to: the stadium lists each side's discs
// (the disc's own player slot is only filled in once the match has its players).
int SideOf(Frame& frame, EntityRef disc, const Disc& d) {
  // The stadium's lists decide first, and the player slot counts only for a disc found in neither
  // list. The result is 0 or 1 in every case, which lets AddPieceSprites use it as an index into
  // the look's two disc images.
  if (const Stadium* stadium = Stadium::GetInstance(frame))
    for (int side = 0; side < 2; ++side)
      for (const EntityRef& e : stadium->Players[static_cast<size_t>(side)].DiscEntities)
        if (e == disc) return side;
  return d.Player == 1 ? 1 : 0;
}

}  // namespace

const std::vector<StadiumChoice>& StadiumChoices() {
  // Built once, on the first call, and kept until the program ends; the references handed out by
  // StadiumLookAt rely on that.
  static const std::vector<StadiumChoice> choices = [] {
    std::vector<StadiumChoice> out(3);
    // Keeps every default of StadiumLook. The other two replace only the colours set here and
    // share its images.
    out[0].name = "Green Park";
    out[1].name = "Night Arena";
    out[1].look.outside = render::Color::Rgba(0x0B, 0x12, 0x24);
    out[1].look.pitchTint = render::Color::Rgba(0x60, 0x80, 0xB0);
    out[1].look.wall = render::Color::Rgba(0x4A, 0x4F, 0x6E);
    out[2].name = "Desert Dome";
    out[2].look.outside = render::Color::Rgba(0x8A, 0x5A, 0x2B);
    out[2].look.pitchTint = render::Color::Rgba(0xF0, 0xD8, 0x90);
    out[2].look.wall = render::Color::Rgba(0x5C, 0x3A, 0x1E);
    return out;
  }();
  return choices;
}

const StadiumLook& StadiumLookAt(int index) {
  const std::vector<StadiumChoice>& choices = StadiumChoices();
  // With three choices, -1 and 3 both lead to index 0.
  if (index < 0 || index >= static_cast<int>(choices.size())) index = 0;
  return choices[static_cast<size_t>(index)].look;
}

PitchBounds PitchOf(const Frame& frame) {
  // Stands for "no wall found yet" on a side, and is tested again at the end.
  constexpr float kFar = std::numeric_limits<float>::max();
  float left = -kFar, right = kFar, bottom = -kFar, top = kFar;
  if (const sim::physics::World* world = sim::PhysicsWorld(frame)) {
    for (int32_t i = 0; i < world->StaticCount(); ++i) {
      const sim::physics::StaticCollider& c = world->GetStatic(i);
      if (c.TagView() != "Wall") continue;
      const render::WorldPoint lo = ToPoint(c.Bounds.Min), hi = ToPoint(c.Bounds.Max);
      const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
      // The longer dimension tells the direction, and a square counts as a side wall. A wall from
      // (-9, 5) to (9, 6) is 18 by 1 with its centre at y = 5.5, so it lies on top and its inner
      // edge sets top to 5.
      if (hi.x - lo.x >= hi.y - lo.y) {  // a side wall along the pitch
        // Of several walls on one side, the innermost edge wins, so the pitch reaches into none of
        // them.
        if (cy > 0) top = std::min(top, lo.y); else bottom = std::max(bottom, hi.y);
      } else {  // an end wall beside a goal
        if (cx > 0) right = std::min(right, lo.x); else left = std::max(left, hi.x);
      }
    }
  }
  // A single missing side is enough to give the whole default rect, even when the other three were
  // found.
  if (left == -kFar || right == kFar || bottom == -kFar || top == kFar) return {{-9, -5}, {9, 5}};
  return {{left, bottom}, {right, top}};
}

PitchBounds StadiumExtentOf(const Frame& frame) {
  // Starting from the pitch means that the extent is never smaller than it, even without
  // colliders.
  PitchBounds extent = PitchOf(frame);
  if (const sim::physics::World* world = sim::PhysicsWorld(frame)) {
    for (int32_t i = 0; i < world->StaticCount(); ++i) {
      const sim::physics::StaticCollider& c = world->GetStatic(i);
      // Triggers take no part in the extent, just as AddStaticSprites draws none of them;
      // StadiumCamera does count them.
      if (c.Trigger()) continue;
      const render::WorldPoint lo = ToPoint(c.Bounds.Min), hi = ToPoint(c.Bounds.Max);
      extent.min = {std::min(extent.min.x, lo.x), std::min(extent.min.y, lo.y)};
      extent.max = {std::max(extent.max.x, hi.x), std::max(extent.max.y, hi.y)};
    }
  }
  return extent;
}

void AddStaticSprites(const Frame& frame, const StadiumLook& look, std::vector<render::WorldSprite>& out) {
  const PitchBounds pitch = PitchOf(frame);
  render::WorldSprite grass;
  grass.image = look.pitch;
  grass.tint = look.pitchTint;
  // The fill shows in place of an image that cannot be loaded, so the pitch stays green without
  // its sprite.
  grass.fill = render::Color::Rgba(0x1F, 0x8F, 0x4E);
  grass.position = {(pitch.min.x + pitch.max.x) / 2, (pitch.min.y + pitch.max.y) / 2};
  grass.width = pitch.max.x - pitch.min.x;
  grass.height = pitch.max.y - pitch.min.y;
  grass.layer = kPitchLayer;
  out.push_back(grass);

  if (const sim::physics::World* world = sim::PhysicsWorld(frame)) {
    for (int32_t i = 0; i < world->StaticCount(); ++i) {
      const sim::physics::StaticCollider& c = world->GetStatic(i);
      if (c.Trigger()) continue;
      const std::string_view tag = c.TagView();
      // The tag picks both colour and layer: posts share the walls' layer and nets lie one below.
      // A collider with any other tag gets no sprite.
      if (tag == "Wall") out.push_back(ShapeSprite(c, look.wall, kWallLayer));
      else if (tag == "GoalNet") out.push_back(ShapeSprite(c, look.net, kGoalLayer));
      else if (tag == "GoalPost") out.push_back(ShapeSprite(c, look.post, kWallLayer));
    }
  }
}

void AddPieceSprites(Frame& frame, const StadiumLook& look, std::vector<render::WorldSprite>& out) {
  auto discs = frame.Filter<sim::Transform2D, Disc>();
  discs.ForEach([&](EntityRef e, sim::Transform2D* t, Disc* d) {
    const int side = SideOf(frame, e, *d);
    out.push_back(BodySprite(frame, e, *t, look.discs[side], 0.5f, kDiscLayer));
    // back() is the sprite pushed just above. Its fill follows the side as the image does, blue
    // for 1 and red for 0, so the teams can be told apart without their images.
    out.back().fill = side == 1 ? render::Color::Rgba(0x1E, 0x5A, 0xD6) : render::Color::Rgba(0xD7, 0x26, 0x3D);
  });
  auto balls = frame.Filter<sim::Transform2D, Ball>();
  balls.ForEach([&](EntityRef e, sim::Transform2D* t, Ball*) {
    out.push_back(BodySprite(frame, e, *t, look.ball, 0.35f, kBallLayer));
    out.back().fill = render::Color::Rgba(0xFA, 0xFA, 0xFA);
  });
}

std::vector<render::WorldSprite> StadiumSprites(Frame& frame, const StadiumLook& look) {
  std::vector<render::WorldSprite> out;
  AddStaticSprites(frame, look, out);
  AddPieceSprites(frame, look, out);
  return out;
}

render::OrthoCamera StadiumCamera(const Frame& frame, const render::Rect& viewport) {
  // The default pitch is the smallest area shown: colliders can only widen it, and a smaller
  // stadium still gets 18 by 10 units.
  render::WorldPoint lo{-9, -5}, hi{9, 5};
  if (const sim::physics::World* world = sim::PhysicsWorld(frame)) {
    for (int32_t i = 0; i < world->StaticCount(); ++i) {
      const sim::physics::StaticCollider& c = world->GetStatic(i);
      lo = {std::min(lo.x, ToFloat(c.Bounds.Min.X)), std::min(lo.y, ToFloat(c.Bounds.Min.Y))};
      hi = {std::max(hi.x, ToFloat(c.Bounds.Max.X)), std::max(hi.y, ToFloat(c.Bounds.Max.Y))};
    }
  }
  return render::OrthoCamera::Fit(lo, hi, viewport, 0.25f);
}

void DrawStadium(render::Canvas& canvas, Frame& frame, const StadiumLook& look) {
  const render::Rect viewport{0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
  // Painted first and over the whole canvas, because the sprites cover only the stadium and would
  // leave the rest of the viewport untouched.
  canvas.FillRect(viewport, look.outside);
  const std::vector<render::WorldSprite> sprites = StadiumSprites(frame, look);
  render::DrawWorld(canvas, StadiumCamera(frame, viewport), viewport, sprites);
}

}  // namespace match_view
