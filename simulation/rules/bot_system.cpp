#include "simulation/rules/bot_system.h"

#include "platform/log/log.h"
#include "platform/sim/bt/behaviour_tree.h"
#include "simulation/rules/bot_nodes.h"
#include "simulation/rules/match_model.h"
#include "simulation/state/runtime_player.h"

EntityRef SetupBotSystem::BotEntity(Frame& f) {
  EntityRef bot;
  sim::bt::BTAgent* agent = nullptr;
  f.Filter<sim::bt::BTAgent>().Next(bot, agent);
  return bot;
}

void SetupBotSystem::OnPlayerDataSet(Frame& f, PlayerRef player) {
  const auto* data = dynamic_cast<const RuntimePlayer*>(f.GetPlayerData(player.Slot()));
  if (data == nullptr || !data->IsBot) return;
  // The bot plays side 1 only, and there is one per match: data of another slot
  // claiming to be the bot, or the bot's data arriving again, makes no bot.
  if (player.Slot() != bot::kBotPlayerIndex || !BotEntity(f).IsNone()) {
    dflog::Warning("[DEBUG] Bot data of " + player.ToString() + " ignored");
    return;
  }
  SetupBt(f, SetupEntity(f));
}

EntityRef SetupBotSystem::SetupEntity(Frame& f) {
  const EntityRef bot = f.Create();
  // The bot's prototype carries its two singletons unless the map has them already.
  if (f.GetSingleton<BotHelper>() == nullptr) f.Add<BotHelper>(bot);
  if (f.GetSingleton<BotInput>() == nullptr) f.Add<BotInput>(bot);
  return bot;
}

void SetupBotSystem::SetupBt(Frame& f, EntityRef bot) {
  if (f.Assets().Find<sim::bt::BehaviourTree>(kLumoraProBT) == nullptr)
    dflog::Error("[DEBUG] The bot's behaviour tree " + std::to_string(kLumoraProBT) + " is not among the assets");
  sim::bt::InitAgent(f, bot, {kLumoraProBT});
}

void SetupBotSystem::Update(Frame& f) {
  const EntityRef bot = BotEntity(f);
  if (bot.IsNone()) return;
  // The bot keeps its formation, so that selection ends even without a countdown.
  const Match& m = rules::GetMatch(f);
  if ((m.Phase == MatchPhase::SetupComplete || m.Phase == MatchPhase::EndOfRoundFormationSelect) &&
      !m.Players[bot::kBotPlayerIndex].FormationSelected)
    Signals(f).OnCommandKeepFormation(bot::kBotPlayerIndex);
  sim::bt::Update(f, bot);
}

void SetupBotSystem::OnBotTurnChanged(Frame& f, Bool32 isBotTurn) { BotHelper::GetInstance(f)->IsBotTurn = isBotTurn; }
