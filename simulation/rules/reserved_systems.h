#pragma once
// The curve shot and the bot, and the engine's view culling and the bot add-on's
// debugger, which have nothing to do in a headless simulation.

#include "platform/sim/system.h"
#include "simulation/rules/bot_system.h"
#include "simulation/rules/curve_shot_system.h"
#include "simulation/state/components.h"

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
