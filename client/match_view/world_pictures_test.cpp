#include "client/match_view/world_pictures.h"

#include <gtest/gtest.h>

#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/test_support.h"

namespace match_view {
namespace {

using engine::fx::SpriteRenderer;

SpriteRenderer* Picture(engine::FakeLoop& loop, const char* name, const char* sprite, int order) {
  engine::GameObject* o = loop.runtime.CreateObject(name);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->sortingOrder = order;
  r->position = {2, -1};
  r->size = {3, 1};
  return r;
}

std::vector<std::string> Images(bool still) {
  std::vector<render::WorldSprite> out;
  AddWorldPictures(still, out);
  std::vector<std::string> images;
  for (const render::WorldSprite& s : out) images.push_back(s.image + "@" + std::to_string(s.layer));
  return images;
}

// Below the pieces' order a picture is drawn once with the pitch, from it on with the
// discs and the ball; one without a sprite, switched off or on an inactive object is
// not drawn at all, and a destroyed one is gone from the list.
TEST(WorldPictures, EachLiesWithTheStillOrTheMovingPartByItsOrder) {
  engine::FakeLoop loop;
  Picture(loop, "grounds", "grounds.svg", -1);
  Picture(loop, "board", "board.svg", 1);
  Picture(loop, "flag", "flag.svg", SpriteRenderer::kPieces);
  Picture(loop, "blank", "", 1);
  Picture(loop, "off", "off.svg", 1)->SetEnabled(false);
  SpriteRenderer* hidden = Picture(loop, "hidden", "hidden.svg", 5);
  hidden->Owner().SetActive(false);
  SpriteRenderer* gone = Picture(loop, "gone", "gone.svg", 1);
  loop.runtime.DestroyImmediate(&gone->Owner());

  EXPECT_EQ(Images(true), (std::vector<std::string>{"grounds.svg@-1", "board.svg@1"}));
  EXPECT_EQ(Images(false), (std::vector<std::string>{"flag.svg@3"}));
  hidden->Owner().SetActive(true);
  EXPECT_EQ(Images(false), (std::vector<std::string>{"flag.svg@3", "hidden.svg@5"}));

  std::vector<render::WorldSprite> out;
  AddWorldPictures(true, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[1].position.x, 2);
  EXPECT_FLOAT_EQ(out[1].position.y, -1);
  EXPECT_FLOAT_EQ(out[1].width, 3);
  EXPECT_FLOAT_EQ(out[1].height, 1);
}

// The kept drawing of the still part is made again when a still picture changes (a
// theme's sprite arriving, say), and not for a change of a moving one.
TEST(WorldPictures, TheStillVersionFollowsOnlyTheStillPictures) {
  engine::FakeLoop loop;
  SpriteRenderer* board = Picture(loop, "board", "Default[logo]", 1);
  SpriteRenderer* flag = Picture(loop, "flag", "flag.svg", SpriteRenderer::kPieces);
  const uint64_t before = StillPicturesVersion();
  flag->position = {5, 5};
  EXPECT_EQ(StillPicturesVersion(), before);
  struct Change {
    const char* name;
    void (*apply)(SpriteRenderer&);
  } changes[] = {
      {"sprite", [](SpriteRenderer& r) { r.sprite = "Night[logo]"; }},
      {"place", [](SpriteRenderer& r) { r.position.x += 1; }},
      {"size", [](SpriteRenderer& r) { r.size.y *= 2; }},
      {"turn", [](SpriteRenderer& r) { r.rotation = 90; }},
      {"colour", [](SpriteRenderer& r) { r.color.a = 0.5f; }},
      {"switched off", [](SpriteRenderer& r) { r.SetEnabled(false); }},
  };
  uint64_t last = before;
  for (const Change& c : changes) {
    c.apply(*board);
    EXPECT_NE(StillPicturesVersion(), last) << c.name;
    last = StillPicturesVersion();
  }
}

}  // namespace
}  // namespace match_view
