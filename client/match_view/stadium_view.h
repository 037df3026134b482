#pragma once
// The stadium of a simulation frame as the player sees it: the pitch inside the
// walls, the walls, goal nets and posts from the physics world's static colliders,
// and every disc (in its side's colours) and the ball at its transform, sized by
// its body. The camera shows the whole stadium in the viewport.

#include <vector>

#include "platform/render/ortho_camera.h"
#include "platform/render/world_renderer.h"
#include "simulation/state/components.h"

namespace match_view {

// Where the sprites are, under the content folder.
struct StadiumLook {
  std::string pitch = "sprites/pitch.svg";
  std::string ball = "sprites/ball.svg";
  std::string discs[2] = {"sprites/disc_red.svg", "sprites/disc_blue.svg"};
  render::Color wall = render::Color::Rgba(0x2B, 0x2B, 0x33);
  render::Color net = render::Color::Rgba(0xE8, 0xE8, 0xE8, 0xC0);
  render::Color post = render::Color::Rgba(0xFF, 0xFF, 0xFF);
  render::Color outside = render::Color::Rgba(0x14, 0x5C, 0x32);
  render::Color pitchTint = render::Color::Rgba(0xFF, 0xFF, 0xFF);  // multiplies the pitch image
};

// The stadiums a match on this phone may be played in, by name: each dresses the
// same pitch its own way. The first is the default.
struct StadiumChoice {
  std::string name;
  StadiumLook look;
};
const std::vector<StadiumChoice>& StadiumChoices();
// The look of a stadium by its index in StadiumChoices (the default when out of range).
const StadiumLook& StadiumLookAt(int index);

// The pitch: the rect inside the walls (tag "Wall"), in world units.
struct PitchBounds {
  render::WorldPoint min, max;
};
PitchBounds PitchOf(const Frame& frame);
// The whole stadium: the pitch with its walls, posts and nets round it.
PitchBounds StadiumExtentOf(const Frame& frame);

// Every piece of the stadium in drawing order (pitch, goals, walls, discs, ball).
std::vector<render::WorldSprite> StadiumSprites(Frame& frame, const StadiumLook& look = {});
// The parts that never move during a match (pitch, goals, walls), then the ones
// that do (discs, ball): the static ones sit under every moving one.
void AddStaticSprites(const Frame& frame, const StadiumLook& look, std::vector<render::WorldSprite>& out);
void AddPieceSprites(Frame& frame, const StadiumLook& look, std::vector<render::WorldSprite>& out);

// The camera that shows everything the static colliders enclose, with a small margin.
render::OrthoCamera StadiumCamera(const Frame& frame, const render::Rect& viewport);

// Draws the frame's stadium over the whole canvas.
void DrawStadium(render::Canvas& canvas, Frame& frame, const StadiumLook& look = {});

}  // namespace match_view
