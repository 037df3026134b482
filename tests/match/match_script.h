#pragma once
// Scripted players for whole-match tests: by default both keep their formation
// and shoot the disc nearest the ball straight at it; a test changes what a
// slot does in chosen phases or steps through the hooks.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulation/messages/commands.h"
#include "simulation/replay/match_runner.h"
#include "simulation/rules/entity_position.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/phase_systems.h"
#include "simulation/rules/pitch_queries.h"
#include "simulation/rules/turn_systems.h"

namespace matchtest {

using replay::EventRecord;
using replay::InputLog;
using replay::LoggedStep;
using replay::MatchRunner;

inline std::vector<RuntimePlayer> TwoLocalPlayers() {
  RuntimePlayer a;
  a.ID = "p-ana";
  a.Nickname = "Ana";
  a.Player = 1;
  RuntimePlayer b;
  b.ID = "p-ben";
  b.Nickname = "Ben";
  b.Player = 1;  // one device plays both sides
  return {a, b};
}

template <class C>
std::vector<uint8_t> Encode(C command) {
  return replay::EncodeCommand(command);
}
inline std::vector<uint8_t> SelectDisc(int32_t disc) {
  CommandSelectDisc c;
  c.DiscSelection = disc;
  return Encode(c);
}
inline std::vector<uint8_t> SelectFormation(int32_t n) {
  CommandSelectFormation c;
  c.FormationSelection = n;
  return Encode(c);
}

// The whole degrees, counter-clockwise from +x, of the direction from `from` to `to`.
inline uint16_t DegreesTowards(FixedVector2 from, FixedVector2 to) {
  const FixedVector2 d = to - from;
  Fixed a = sim::fmath::Acos(d.Normalized().X);
  if (d.Y.Raw < 0) a = Fixed::FromInt(2) * Fixed::Pi - a;
  const int64_t degrees = ((a * Fixed::Rad2Deg).Raw + Fixed::Half.Raw) >> Fixed::kFractionBits;
  return static_cast<uint16_t>(degrees % 360);
}

struct Script {
  // In the turn player's DiscSelect and DiscPrime steps: replaces the default shot.
  std::function<void(MatchRunner&, int32_t slot, LoggedStep&)> onTurn;
  // Runs last on every step and may change anything.
  std::function<void(MatchRunner&, LoggedStep&)> every;
  bool keepFormations = true;
  bool shoot = true;
  uint16_t power = 25;

  LoggedStep operator()(MatchRunner& r) {
    LoggedStep step;
    const Match& m = r.CurrentMatch();
    Frame& f = r.Current();
    if (keepFormations && (m.Phase == MatchPhase::SetupComplete || m.Phase == MatchPhase::EndOfRoundFormationSelect)) {
      for (int s = 0; s < 2; ++s)
        if (!m.Players[static_cast<size_t>(s)].FormationSelected) step[static_cast<size_t>(s)].Command = Encode(CommandKeepFormation{});
    }
    const int32_t turn = m.TurnData.Player.Slot();
    if (turn >= 0 && (m.Phase == MatchPhase::DiscSelect || m.Phase == MatchPhase::DiscPrime)) {
      if (onTurn) {
        onTurn(r, turn, step);
      } else if (shoot) {
        DefaultShot(f, m, turn, step);
      }
    }
    if (every) every(r, step);
    return step;
  }

  void DefaultShot(Frame& f, const Match& m, int32_t turn, LoggedStep& step) const {
    auto& s = step[static_cast<size_t>(turn)];
    const FixedVector2 ball = rules::GetBallPosition(f);
    int32_t nearest = 0;
    for (int32_t d = 1; d < 5; ++d)
      if (sim::fmath::Distance(rules::PositionOf(f, rules::GetDiscEntity(f, turn, d)), ball) <
          sim::fmath::Distance(rules::PositionOf(f, rules::GetDiscEntity(f, turn, nearest)), ball))
        nearest = d;
    if (m.Phase == MatchPhase::DiscSelect) {
      s.Command = SelectDisc(nearest);
      return;
    }
    s.Angle = DegreesTowards(rules::PositionOf(f, rules::GetDiscEntity(f, turn, m.TurnData.DiscSelection)), ball);
    s.Power = power;
    s.Command = Encode(CommandReleaseDisc{});
  }
};

// The phases entered, in order, with the step of each.
inline std::vector<std::pair<int32_t, MatchPhase>> PhaseStream(const std::vector<EventRecord>& events) {
  std::vector<std::pair<int32_t, MatchPhase>> out;
  for (const EventRecord& e : events)
    if (e.Kind == EventMatchPhaseEnter::kKindId) out.emplace_back(e.Tick, e.Phase);
  return out;
}

inline int32_t FirstStepOf(const std::vector<EventRecord>& events, MatchPhase phase, int32_t after = -1) {
  for (const auto& [tick, p] : PhaseStream(events))
    if (p == phase && tick > after) return tick;
  return -1;
}

inline int32_t CountOf(const std::vector<EventRecord>& events, int32_t kind) {
  int32_t n = 0;
  for (const EventRecord& e : events) n += e.Kind == kind ? 1 : 0;
  return n;
}

// A header over the stadium for two players on one device.
inline InputLog Header(const RuntimeConfig& config) { return replay::NewInputLog(config, TwoLocalPlayers()); }

// Runs the script until the match ends, or `maxSteps`; fails the test on a runner error.
inline replay::RecordResult Play(const RuntimeConfig& config, Script script, int32_t maxSteps,
                                 int32_t stepsAfterEnd = 0) {
  replay::RecordResult r = replay::RecordMatch(Header(config), std::ref(script), maxSteps, stepsAfterEnd);
  EXPECT_TRUE(r.Error.empty()) << r.Error;
  return r;
}

}  // namespace matchtest

namespace matchtest {

// A match played step by step, for tests that look at the frame between steps.
class LiveMatch {
 public:
  explicit LiveMatch(const RuntimeConfig& config, Script script = {}, bool allLocal = true) : script_(std::move(script)) {
    InputLog header = Header(config);
    header.AllSlotsLocal = allLocal;
    std::string error;
    runner_ = MatchRunner::Create(header, error);
    EXPECT_TRUE(runner_) << error;
  }

  Script& script() { return script_; }
  MatchRunner& runner() { return *runner_; }
  Frame& f() { return runner_->Current(); }
  const Match& m() { return runner_->CurrentMatch(); }
  const std::vector<EventRecord>& events() const { return runner_->Events(); }

  void Step(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) {
      std::string error;
      const LoggedStep step = script_(*runner_);
      ASSERT_TRUE(runner_->Step(step, error)) << error;
    }
  }
  // Steps until `done` holds after a step; false if it did not within `maxSteps`.
  bool RunUntil(const std::function<bool(const Match&)>& done, int32_t maxSteps) {
    for (int32_t i = 0; i < maxSteps; ++i) {
      Step();
      if (done(m())) return true;
    }
    return false;
  }
  // Steps with one step's inputs changed by `edit` (applied after the script's).
  void StepWith(const std::function<void(LoggedStep&)>& edit) {
    std::string error;
    LoggedStep step = script_(*runner_);
    edit(step);
    ASSERT_TRUE(runner_->Step(step, error)) << error;
  }

 private:
  Script script_;
  std::unique_ptr<MatchRunner> runner_;
};

inline auto InPhase(MatchPhase phase) {
  return [phase](const Match& m) { return m.Phase == phase; };
}

}  // namespace matchtest
