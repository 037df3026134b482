#pragma once
// The bot's behaviour-tree nodes: the guard that takes side 1's turn, and the
// leaves that aim at the ball, wait, and shoot.

#include <vector>

#include "platform/sim/bt/behaviour_tree.h"
#include "simulation/state/components.h"

namespace sim {
class AssetLoader;
}

namespace bot {

inline constexpr int32_t kBotPlayerIndex = 1;

// The disc of side 1 nearest to `ball`, preferring the discs at or beyond the
// ball's x; disc 0 when none is nearer than 100.
int32_t ChooseDisc(const std::vector<FixedVector2>& discs, FixedVector2 ball);

// Passes once per turn, at the start of a side-1 turn, and marks it as the bot's.
class IsBotTurn final : public sim::bt::Decorator {
 public:
  std::string_view KindName() const override { return "IsBotTurn"; }
  bool CheckCondition(sim::bt::NodeContext& c) const override;
};

// Chooses the disc and the aim and asks for the prime phase.
class Aim final : public sim::bt::Leaf {
 public:
  std::string_view KindName() const override { return "Aim"; }
  sim::bt::Status OnUpdate(sim::bt::NodeContext& c) const override;
  // The choice itself, also made again when the bot shoots.
  static void TakeAim(Frame& f);
};

// Waits HaltTime seconds, and until every piece has reached its spot.
class Halt final : public sim::bt::Leaf {
 public:
  explicit Halt(Fixed haltTime) : HaltTime(haltTime) {}
  std::string_view KindName() const override { return "Halt"; }
  sim::bt::Status OnUpdate(sim::bt::NodeContext& c) const override;
  const Fixed HaltTime;
};

// Shoots the chosen disc at the ball at full power and asks for the launch phase.
class Attack final : public sim::bt::Leaf {
 public:
  std::string_view KindName() const override { return "Attack"; }
  sim::bt::Status OnUpdate(sim::bt::NodeContext& c) const override;
};

// The behaviour-tree asset type with the bot's node kinds.
void RegisterBotAssets(sim::AssetLoader& loader);

}  // namespace bot
