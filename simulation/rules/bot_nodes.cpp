#include "simulation/rules/bot_nodes.h"

#include "platform/sim/bt/tree_loader.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace bot {
namespace {

using sim::bt::Status;

// The bot's turn runs from its start through the prime phase to the shot. A
// turn taken away before the shot (a mode switch sends the match to a new
// round) raises no end of the bot's turn, so the flag is dropped here; left
// set, the next turn of side 1 would wait for a selection nobody makes.
bool StillBotTurn(Frame& f) {
  BotHelper* helper = BotHelper::GetInstance(f);
  const MatchPhase phase = rules::GetMatch(f).Phase;
  if (helper->IsBotTurn && phase != MatchPhase::TurnStart && phase != MatchPhase::DiscPrime) helper->IsBotTurn = false;
  return helper->IsBotTurn;
}

std::vector<FixedVector2> BotDiscPositions(Frame& f) {
  std::vector<FixedVector2> out;
  for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d)
    out.push_back(rules::PositionOf(f, rules::GetDiscEntity(f, kBotPlayerIndex, d)));
  return out;
}

int32_t FindNearestDiscToPositionIndex(const std::vector<FixedVector2>& discs, const std::vector<int32_t>& candidates,
                                       FixedVector2 position) {
  Fixed best = Fixed::FromInt(100);
  int32_t pick = 0;
  for (int32_t i : candidates) {
    const Fixed d = sim::fmath::Distance(discs[static_cast<size_t>(i)], position);
    if (d < best) {
      best = d;
      pick = i;
    }
  }
  return pick;
}

}  // namespace

int32_t ChooseDisc(const std::vector<FixedVector2>& discs, FixedVector2 ball) {
  std::vector<int32_t> faceOwnGoal;
  std::vector<int32_t> faceEnemyGoal;
  for (int32_t i = 0; i < static_cast<int32_t>(discs.size()); ++i)
    (discs[static_cast<size_t>(i)].X < ball.X ? faceOwnGoal : faceEnemyGoal).push_back(i);
  return FindNearestDiscToPositionIndex(discs, faceEnemyGoal.empty() ? faceOwnGoal : faceEnemyGoal, ball);
}

bool IsBotTurn::CheckCondition(sim::bt::NodeContext& c) const {
  Frame& f = c.GetFrame();
  const Match& m = rules::GetMatch(f);
  BotHelper* helper = BotHelper::GetInstance(f);
  if (m.TurnData.Player != PlayerRef::FromSlot(kBotPlayerIndex) || m.Phase != MatchPhase::TurnStart ||
      helper->IsBotTurn)
    return false;
  helper->IsBotTurn = true;
  return true;
}

void Aim::TakeAim(Frame& f) {
  const FixedVector2 ball = rules::GetBallPosition(f);
  const std::vector<FixedVector2> discs = BotDiscPositions(f);
  const int32_t pick = ChooseDisc(discs, ball);
  rules::GetMatch(f).TurnData.DiscSelection = pick;
  BotHelper::GetInstance(f)->SelectedDisc = pick;
  BotInput* input = BotInput::GetInstance(f);
  input->Power = sim::DiscLaunchInput::MaxPower;
  input->LaunchDirection = ball - discs[static_cast<size_t>(pick)];
}

Status Aim::OnUpdate(sim::bt::NodeContext& c) const {
  Frame& f = c.GetFrame();
  TakeAim(f);
  rules::RequestPhase(rules::GetMatch(f), MatchPhase::DiscPrime);
  return Status::Success;
}

Status Halt::OnUpdate(sim::bt::NodeContext& c) const {
  Frame& f = c.GetFrame();
  if (!StillBotTurn(f)) return Status::Failure;
  Fixed& currentTime = Memory(c);
  currentTime += f.DeltaTime();
  // A disc still gliding to a kick set-up is kinematic: the shot waits for it.
  if (currentTime < HaltTime || rules::AnySmoothTransitionActive(f)) return Status::Running;
  return Status::Success;
}

Status Attack::OnUpdate(sim::bt::NodeContext& c) const {
  Frame& f = c.GetFrame();
  if (!StillBotTurn(f)) return Status::Failure;
  // Aimed again from where the pieces stand now: a kick set-up may have moved them since.
  Aim::TakeAim(f);
  BotInput* input = BotInput::GetInstance(f);
  const FixedVector2 d = input->LaunchDirection.Normalized();
  rules::RequestPhase(rules::GetMatch(f), MatchPhase::DiscLaunch);
  const EntityRef disc = rules::GetDiscEntity(f, kBotPlayerIndex, BotHelper::GetInstance(f)->SelectedDisc);
  rules::ApplyImpulse(f, disc, FixedVector2(Fixed::FromRaw(d.X.Raw * 25), Fixed::FromRaw(d.Y.Raw * 25)));
  input->Power = 0;
  return Status::Success;
}

void RegisterBotAssets(sim::AssetLoader& loader) {
  sim::bt::NodeTypes types;
  types.Register("IsBotTurn", [](const sim::FieldReader&) { return std::make_unique<IsBotTurn>(); });
  types.Register("Aim", [](const sim::FieldReader&) { return std::make_unique<Aim>(); });
  types.Register("Halt", [](const sim::FieldReader& f) { return std::make_unique<Halt>(f.FixedRaw("HaltTime")); });
  types.Register("Attack", [](const sim::FieldReader&) { return std::make_unique<Attack>(); });
  sim::bt::RegisterBehaviourTreeAsset(loader, std::move(types));
}

}  // namespace bot
