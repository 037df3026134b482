#pragma once
// A match scene for the presentation's tests: a UI canvas with its manager, the
// feed, the whole presentation, a recording audio output, and a match against the
// bot played by the autopilot, one simulation step per drawn frame.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "client/match_presentation/match_feed.h"
#include "client/match_presentation/match_presentation.h"
#include "client/match_presentation/referee_weather.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/render/recording_audio.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"

class PresentationMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ClientContext::Fresh();
    render::Audio::SetCurrent(&audio);
    engine::GameObject* canvasObject = loop.runtime.CreateObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    canvasObject->AddComponent<UI_Manager>();
    canvas = canvasObject;
    feed = loop.runtime.CreateObject("Feed")->AddComponent<MatchFeed>();
  }
  void TearDown() override {
    runner.reset();
    render::Audio::SetCurrent(nullptr);
    AnimationManager::AnimaEvent::Clear();
    ClientContext::Fresh();
  }

  // The presentation and a bot match; `weather` as the room would give it.
  void Start(const autoplay::MatchOptions& options, int weather = -1) {
    presentation = BuildMatchPresentation(loop.runtime, nullptr, canvas.Get(), tuning);
    presentation->weather = weather;
    if (auto* w = loop.runtime.FindFirstObjectOfType<WeatherHandler>()) w->maxDelaySeconds = 1;
    header = autoplay::BotMatchHeader(autoplay::BotMatchConfig(options));
    std::string error;
    runner = replay::MatchRunner::Create(header, error);
    ASSERT_TRUE(runner) << error;
    feed->config = autoplay::BotMatchConfig(options);
    feed->updateRate = header.UpdateRate;
    runner->Session().Events().Subscribe(-1, [this](const sim::EventBase& e) { feed->Raise(e, EventParentOf); });
    // The runner's own part: the kick-off countdown from the match's start to its first round.
    runner->Session().Events().Subscribe(EventMatchPhaseEnter::kKindId, [](const sim::EventBase& e) {
      const auto& enter = static_cast<const EventMatchPhaseEnter&>(e);
      if (enter.Match.Phase == MatchPhase::MatchStart) UI_Manager::Instance()->AddWidget(Widget_ID::MatchStartCountdown);
      if (enter.Match.Phase == MatchPhase::RoundStart) UI_Manager::Instance()->RemoveWidget(Widget_ID::MatchStartCountdown);
    });
    pilot = autoplay::Autopilot(0, options.Seed);
    loop.Frame(1.0 / 60);
  }

  // The autopilot's step, except that slot 0 lets the clock run out on its turn
  // `idleTurn`, and scores at once (a foul) on the first turn of round `foulRound`.
  replay::LoggedStep Drive() {
    replay::LoggedStep step = pilot(*runner);
    const Match& m = M();
    const bool mine = m.TurnData.Player == PlayerRef::FromSlot(0);
    if (mine && m.TurnData.Number == idleTurn && m.Phase == MatchPhase::DiscSelect) {
      step[0] = replay::SlotStep{};
      idled.insert({m.RoundData.Number, m.TurnData.Number});
    }
    if (!fouled && m.RoundData.Number == foulRound && m.TurnData.Number == 1 && m.Phase == MatchPhase::DiscSelect) {
      CommandGoalScoredDebug goal;
      step[0].Command = replay::EncodeCommand(goal);
      fouled = true;
    }
    return step;
  }

  // One step of the match, then one drawn frame.
  bool Step() {
    std::string error;
    steps.push_back(Drive());
    if (!runner->Step(steps.back(), error)) {
      ADD_FAILURE() << error;
      return false;
    }
    feed->UpdateView(runner->Current(), runner->Current());
    loop.Frame(1.0 / 60);
    return true;
  }
  const Match& M() { return runner->CurrentMatch(); }
  // Steps until `until` holds (true) or `maxSteps` have passed (false).
  template <class Pred>
  bool StepUntil(Pred until, int maxSteps = autoplay::kMaxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (until()) return true;
      if (!Step()) return false;
    }
    return until();
  }

  engine::FakeLoop loop;
  render::RecordingAudio audio;
  engine::Ref<engine::GameObject> canvas;
  MatchFeed* feed = nullptr;
  MatchPresentation* presentation = nullptr;
  replay::InputLog header;
  std::unique_ptr<replay::MatchRunner> runner;
  autoplay::Autopilot pilot;
  PresentationTuning tuning;
  std::vector<replay::LoggedStep> steps;  // every step given to the match
  int idleTurn = -1;
  std::set<std::pair<int, int>> idled;  // (round, turn) let run out
  int foulRound = -1;
  bool fouled = false;
};
