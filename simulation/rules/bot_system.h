#pragma once
// The bot: made when a player's data marks it as the bot, its behaviour tree
// run once per step as the last system of the step, and the turn flag the
// other rules clear when the bot's shot ends.

#include "platform/sim/signals.h"
#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/state/components.h"

class SetupBotSystem final : public sim::SystemMainThread,
                             public sim::ISignalOnPlayerDataSet,
                             public ISignalOnBotTurnChanged {
 public:
  // The behaviour tree `LumoraProBT` of the game's assets.
  static constexpr int64_t kLumoraProBT = 7001000401;

  void Update(Frame& f) override;
  void OnPlayerDataSet(Frame& f, PlayerRef player) override;
  void OnBotTurnChanged(Frame& f, Bool32 isBotTurn) override;

  // The bot's entity (the one with a behaviour-tree agent), or none.
  static EntityRef BotEntity(Frame& f);

 private:
  static EntityRef SetupEntity(Frame& f);
  static void SetupBt(Frame& f, EntityRef bot);
};
