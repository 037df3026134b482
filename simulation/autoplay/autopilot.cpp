#include "simulation/autoplay/autopilot.h"

#include "simulation/messages/commands.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace autoplay {
namespace {

template <class C>
std::vector<uint8_t> Encode(C command) {
  return replay::EncodeCommand(command);
}

// The goal a side attacks: side 0 defends the goal at -x.
FixedVector2 GoalAttackedBy(int32_t side) { return FixedVector2(Fixed::FromInt(side == 0 ? 9 : -9), Fixed::Zero); }

// The nearest disc behind the ball as seen from the goal it attacks, else the nearest of all.
int32_t ChooseDisc(Frame& f, int32_t side, FixedVector2 ball) {
  int32_t pick = -1;
  int32_t nearest = 0;
  Fixed best = Fixed::MaxValue;
  Fixed bestBehind = Fixed::MaxValue;
  const Fixed forward = GoalAttackedBy(side).X;
  for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d) {
    const FixedVector2 at = rules::PositionOf(f, rules::GetDiscEntity(f, side, d));
    const Fixed distance = sim::fmath::Distance(at, ball);
    if (distance < best) {
      best = distance;
      nearest = d;
    }
    const bool behind = (ball.X - at.X) * forward > Fixed::Zero;
    if (behind && distance < bestBehind) {
      bestBehind = distance;
      pick = d;
    }
  }
  return pick >= 0 ? pick : nearest;
}

}  // namespace

uint16_t DegreesTowards(FixedVector2 from, FixedVector2 to) {
  const FixedVector2 d = to - from;
  Fixed a = sim::fmath::Acos(d.Normalized().X);
  if (d.Y.Raw < 0) a = Fixed::FromInt(2) * Fixed::Pi - a;
  const int64_t degrees = ((a * Fixed::Rad2Deg).Raw + Fixed::Half.Raw) >> Fixed::kFractionBits;
  return static_cast<uint16_t>(degrees % 360);
}

Shot SuggestShot(Frame& f, int32_t side, int32_t seed) {
  const Match& m = rules::GetMatch(f);
  const FixedVector2 ball = rules::GetBallPosition(f);
  Shot shot;
  shot.Disc = rules::IsDiscSelected(m.TurnData) && m.Phase == MatchPhase::DiscPrime ? m.TurnData.DiscSelection
                                                                                     : ChooseDisc(f, side, ball);
  // Varied by the seed, the turn and the round, so that shots (and matches) differ.
  const uint32_t variety = static_cast<uint32_t>(seed) * 2654435761u +
                           static_cast<uint32_t>(m.TurnData.Number * 7 + m.RoundData.Number * 13);
  // Strike the ball on the side away from a spot of the goal mouth, so that it heads there.
  static constexpr int64_t kMouthSpots[] = {-58982, 0, 58982, -39322, 39322};  // raw y
  const FixedVector2 target = GoalAttackedBy(side) + FixedVector2(Fixed::Zero, Fixed::FromRaw(kMouthSpots[(variety >> 8) % 5]));
  const EntityRef disc = rules::GetDiscEntity(f, side, shot.Disc);
  const FixedVector2 toGoal = (target - ball).Normalized();
  const Fixed reach = rules::GetBallRadius(f) + rules::BoundingRadiusOf(f, disc);
  const FixedVector2 aim = ball - FixedVector2(toGoal.X * reach, toGoal.Y * reach);
  shot.Angle = static_cast<uint16_t>((DegreesTowards(rules::PositionOf(f, disc), aim) + 360 + variety % 5 - 2) % 360);
  // A kick from the centre spot needs most of the power to reach the goal.
  const bool kick = m.GameplayInfo.CurrentMode == Gameplay::Penalty || m.GameplayInfo.CurrentMode == Gameplay::Knockout;
  shot.Power = static_cast<uint16_t>(kick ? 19 + (variety >> 4) % 7 : 14 + (variety >> 4) % 12);
  return shot;
}

replay::LoggedStep Autopilot::operator()(replay::MatchRunner& runner) const {
  replay::LoggedStep step;
  replay::SlotStep& out = step[static_cast<size_t>(slot_)];
  const Match& m = runner.CurrentMatch();
  const bool choosing = m.Phase == MatchPhase::SetupComplete || m.Phase == MatchPhase::EndOfRoundFormationSelect;
  if (choosing && !m.Players[static_cast<size_t>(slot_)].FormationSelected) {
    out.Command = Encode(CommandKeepFormation{});
    return step;
  }
  if (m.TurnData.Player != PlayerRef::FromSlot(slot_)) return step;
  Frame& f = runner.Current();
  // Pieces still gliding to a kick set-up are not worth a shot yet.
  if (rules::AnySmoothTransitionActive(f)) return step;
  if (m.Phase == MatchPhase::DiscSelect) {
    CommandSelectDisc select;
    select.DiscSelection = SuggestShot(f, slot_, seed_).Disc;
    out.Command = Encode(select);
  } else if (m.Phase == MatchPhase::DiscPrime && rules::IsDiscSelected(m.TurnData)) {
    const Shot shot = SuggestShot(f, slot_, seed_);
    out.Angle = shot.Angle;
    out.Power = shot.Power;
    out.Command = Encode(CommandReleaseDisc{});
  }
  return step;
}

}  // namespace autoplay
