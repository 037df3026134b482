#pragma once
// The fog weather: a haze over the stadium and a few soft banks drifting across it.
// The haze is laid into the stadium's still picture (drawn once, not every frame);
// the banks are a handful of untinted glows of fixed size, so the software renderer
// keeps each at its drawn size and blends only the pixels they cover, as they are.
// (Fog as particles, each fading on its own, blended a dozen and more overlapping,
// differently tinted glows 800 px across every frame.)

#include <vector>

#include "client/services/client_context.h"
#include "platform/engine/ui/quad_graphic.h"

class FogBanks : public engine::ui::QuadGraphic {
 public:
  struct Bank {
    engine::ui::Vec2 at;    // its centre: across as a share of the rect, down as a share of its height
    engine::ui::Vec2 size;  // canvas pixels
    float speed = 40;       // canvas pixels a second, to the right
  };
  std::vector<Bank> banks;

  // The banks a fog layer starts with.
  static std::vector<Bank> DefaultBanks();
  // The haze laid over the stadium while a fog layer is shown (the stadium's still
  // picture carries it); nothing else in the world draws fog.
  static bool Shown() { return shown_ > 0; }
  static engine::ui::Color Haze() { return {0.92f, 0.94f, 0.97f, 0.22f}; }
  // Where the haze lies (canvas space): the fog layer's own rect, which leaves the HUD clear.
  static engine::ui::Rect HazeArea() { return area_; }

  // Moves the banks on by `dt` seconds (Update does it each frame).
  void Drift(float dt) { drifted_ += dt; }
  // Each bank once, at its place after the drift (leaving the right edge, it comes back in at the left).
  void AppendQuads(const engine::ui::Rect& rect, std::vector<engine::ui::SpriteQuad>& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { --shown_; }
  void Update() override;

 private:
  struct State {
    int shown_ = 0;
    engine::ui::Rect area_{};
  };
  static inline int& shown_ = ClientContext::Part<State>().shown_;
  static inline engine::ui::Rect& area_ = ClientContext::Part<State>().area_;
  float drifted_ = 0;  // seconds of drift
};
