/*
 * Exercises particles, trails and materials, mostly by stepping time by hand and comparing counts
 * and drawn quads with figures worked out from the settings. The tests that depend on an object
 * being active run under a fake main loop instead, where frames advance the effect. One test also
 * builds an object from layout JSON to check that registration, reading and playing fit together.
 */
#include <gtest/gtest.h>

#include "platform/engine/fx/particle_layout.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/fx/renderer.h"
#include "platform/engine/fx/trail_renderer.h"
#include "platform/engine/test_support.h"

namespace engine::fx {
namespace {

TEST(ParticleSystemTest, BurstThenRateForTheDurationThenTheyDieOut) {
  ParticleSystem p;
  p.settings.burst = 5;
  p.settings.rate = 10;
  p.settings.duration = 1;
  p.settings.lifetime = 0.5f;
  p.Play();
  EXPECT_EQ(p.Particles().size(), 5u);
  // 0.25 s at 10 per second owes 2.5 particles: two appear and the half is carried over.
  p.Simulate(0.25f);  // +2 (2.5 owed)
  EXPECT_EQ(p.Particles().size(), 7u);
  // 0.5 carried plus 3 owed makes 3.5, so three appear: 7 - 5 + 3 = 5.
  p.Simulate(0.3f);   // the burst dies at 0.55; +3
  EXPECT_EQ(p.Particles().size(), 5u);
  p.Simulate(0.5f);   // emission ends at 1.0
  EXPECT_FALSE(p.IsEmitting());
  // The clock reaches 1.65, past 1.5, when a particle born at the very end of emission dies.
  p.Simulate(0.6f);
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSystemTest, ColourAndSizeMoveOverLifeAndTheCapHolds) {
  ParticleSystem p;
  // Far above the cap set next, so the count must stop at 50.
  p.settings.burst = 1000;
  p.settings.maxParticles = 50;
  p.settings.lifetime = 1;
  // Without speed the particles stay put, which lets the centre be checked exactly below.
  p.settings.speedMin = p.settings.speedMax = 0;
  p.settings.startSize = 2, p.settings.endSize = 0;
  p.settings.startColor = {1, 0, 0, 1}, p.settings.endColor = {0, 0, 1, 0};
  p.position = {3, 4};
  p.Play();
  EXPECT_EQ(p.Particles().size(), 50u);
  // Half of the one-second life: size 2 to 0 is at 1, and red and alpha, both 1 to 0, are at 0.5.
  p.Simulate(0.5f);
  std::vector<ui::SpriteQuad> quads;
  // The position (3, 4) is added to the origin with y negated: 100 + 3 = 103 and 100 - 4 = 96.
  p.AppendQuadsAt({100, 100}, -1, quads);  // world space drawn with y up
  ASSERT_EQ(quads.size(), 50u);
  EXPECT_FLOAT_EQ(quads[0].size.x, 1);
  EXPECT_FLOAT_EQ(quads[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].center.x, 103);
  EXPECT_FLOAT_EQ(quads[0].center.y, 96);
}

TEST(ParticleSystemTest, AnEffectThatIsDoneSwitchesItsObjectOff) {
  FakeLoop loop;
  GameObject* o = loop.runtime.CreateObject("dust");
  auto* p = o->AddComponent<ParticleSystem>();
  p->settings.burst = 3;
  p->settings.lifetime = 0.3f;
  p->settings.duration = 0.1f;
  p->settings.deactivateWhenDone = true;
  loop.Frame();
  EXPECT_TRUE(o->ActiveSelf()) << "never played: stays";
  p->Play();
  // Emission ended at 0.1, but the burst lives until 0.3, so the effect is not done yet.
  loop.Frame(0.2);
  EXPECT_TRUE(o->ActiveSelf());
  // At 0.4 no particle is left, and the object is switched off.
  loop.Frame(0.2);
  EXPECT_FALSE(o->ActiveSelf());
}

// A layout's particles: its settings by name, the rest at their defaults, playing once
// the object is first shown.
TEST(ParticleSystemTest, ALayoutSetsItsParticlesAndTheyPlayWhenFirstShown) {
  // Covers both colour notations, text and number array, and gives "endSize" a string where a
  // number belongs.
  const ParticleSettings s = ReadParticleSettings(ui::Json::parse(R"({"sprite": "confetti", "burst": 12, "loop": true,
      "gravity": [0, 600], "startColor": "#FF0000", "startColorAlt": [0, 0, 1], "startSize": 18, "endSize": "big"})"));
  EXPECT_EQ(s.sprite, "confetti");
  EXPECT_FALSE(s.circle) << "a sprite, not a plain shape";
  EXPECT_EQ(s.burst, 12);
  EXPECT_TRUE(s.loop);
  EXPECT_EQ(s.gravity.y, 600);
  EXPECT_EQ(s.startColor.r, 1);
  EXPECT_EQ(s.startColorAlt.b, 1);
  EXPECT_TRUE(s.randomStartColor) << "two start colours: each particle between them";
  EXPECT_EQ(s.startSize, 18);
  EXPECT_EQ(s.endSize, ParticleSettings{}.endSize) << "a setting of the wrong kind keeps its default";
  EXPECT_EQ(s.rate, ParticleSettings{}.rate);
  EXPECT_TRUE(ReadParticleSettings(ui::Json::object()).circle);

  FakeLoop loop;
  // Must come before the layout is built, since the builder finds component types by their
  // registered name.
  RegisterParticleComponent();
  GameObject* root = ui::BuildLayout(ui::Json::parse(R"({"name": "Result", "children": [{"name": "Confetti",
      "active": false, "components": [{"type": "ParticleSystem", "burst": 7, "lifetime": 5, "playOnAwake": true}]}]})"),
      nullptr, loop.runtime);
  ASSERT_NE(root, nullptr);
  GameObject* confetti = root->Find("Confetti");
  auto* system = confetti->GetComponent<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  loop.Frame();
  EXPECT_EQ(system->Particles().size(), 0u) << "hidden: not playing";
  // First activation wakes the component, and only then does playOnAwake take effect. The 5 s
  // lifetime keeps the whole burst alive through the next frame.
  confetti->SetActive(true);
  loop.Frame();
  EXPECT_EQ(system->Particles().size(), 7u);
}

TEST(TrailRendererTest, KeepsRecentPointsOnlyWhileEmitting) {
  TrailRenderer t;
  t.time = 0.3f;
  t.minVertexDistance = 0.1f;
  t.Follow({0, 0});
  t.Follow({0.05f, 0});  // too close
  t.Follow({1, 0});
  EXPECT_EQ(t.Points().size(), 2u);
  t.Age(0.2f);
  t.Follow({2, 0});
  // The first two points are now 0.35 old, over the 0.3 limit; the third is only 0.15 old.
  t.Age(0.15f);
  EXPECT_EQ(t.Points().size(), 1u) << "the first two are older than the trail's time";
  t.emitting = false;
  t.Follow({3, 0});
  EXPECT_EQ(t.Points().size(), 1u);
  std::vector<ui::SpriteQuad> quads;
  t.AppendQuadsAt({}, 1, quads);
  EXPECT_FALSE(quads.empty()) << "what is left still draws";
  // Ageing goes on while not emitting, so the last point expires as well.
  t.Age(1);
  quads.clear();
  t.AppendQuadsAt({}, 1, quads);
  EXPECT_TRUE(quads.empty());
}

TEST(MaterialTest, NamedColoursAndGammaConversion) {
  Material m;
  EXPECT_FALSE(m.GetColor("_EmissionColor"));
  m.SetColor("_EmissionColor", {1, 1, 1, 1});
  EXPECT_TRUE(m.HasColor("_EmissionColor"));
  // 0.002 lies on the straight part of the sRGB curve near black (0.002 * 12.92 = 0.02584), 0.2 on
  // the power part.
  const std::pair<float, float> table[] = {{0, 0}, {1, 1}, {0.2f, 0.4845f}, {0.002f, 0.02584f}};
  for (auto [linear, gamma] : table) EXPECT_NEAR(LinearToGamma(linear), gamma, 1e-3f) << linear;
}

}  // namespace
}  // namespace engine::fx
