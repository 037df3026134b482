#pragma once
// Systems whose places in the list are fixed but whose work comes with the curve
// shot and the bot, and the engine's view culling and the bot add-on's debugger,
// which have nothing to do in a headless simulation.

#include "platform/sim/system.h"
#include "simulation/state/components.h"

// Curves the ball's path after a curve-shot disc touched it; enabled during a human launch.
class CurveShotSystem : public sim::SystemMainThreadFilter<CurveShotEffector> {
 public:
  CurveShotSystem() : SystemMainThreadFilter(false) {}
  void Update(Frame&, EntityRef, CurveShotEffector*) override {}
};

// Creates the bot and runs its behaviour each step.
class SetupBotSystem : public sim::SystemMainThread {
 public:
  void Update(Frame&) override {}
};

// Marks entities outside the area of interest: nothing is culled without a view.
class ViewCullingSystem2D final : public sim::SystemMainThread {
 public:
  void Update(Frame&) override {}
};

// Hands each verified step to the bot add-on's debugging view: no view, no work.
class BotDebuggerSystem final : public sim::SystemMainThread {
 public:
  void Update(Frame&) override {}
};
