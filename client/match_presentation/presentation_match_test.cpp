// A whole match against the bot with the whole presentation listening: every
// listener hears its events, none throws, and the effects, sounds and widgets
// show what the match does.

#include <map>

#include "client/match_presentation/debug_phase_view.h"
#include "client/match_presentation/goal_animation.h"
#include "client/match_presentation/info_widgets.h"
#include "client/match_presentation/match_audio.h"
#include "client/match_presentation/match_vfx.h"
#include "client/match_presentation/presentation_fixture.h"
#include "platform/engine/fx/particle_system.h"

namespace {

template <class T>
T* Find(engine::Runtime& rt) {
  return rt.FindFirstObjectOfType<T>(true);
}

// Plays one seeded match to its end, counting on each step what is on show, then compares those
// counts and the components' own counters with what the match must have caused.
TEST_F(PresentationMatch, AWholeBotMatchDrivesEveryListenerAndNoneThrows) {
  autoplay::MatchOptions options;
  options.Seed = 7;
  options.Goals = 3;
  // The idle turn and the foul round give the boo and foul checks below something to count.
  idleTurn = 3;
  foulRound = 2;
  tuning.debugViews = true;
  Start(options, 0);
  std::map<std::string, int> heard;
  int trailFrames = 0, weatherShownAt = -1, countdownTexts = 0, goalShown = 0, refereeShown = 0, foulShown = 0;
  std::string lastCountdown;
  UI_Manager* ui = UI_Manager::Instance();
  // The step limit keeps a match that never ends from hanging the test; the phase check after the
  // loop then fails instead.
  for (int step = 0; step < autoplay::kMaxSteps && M().Phase != MatchPhase::MatchEnd; ++step) {
    ASSERT_TRUE(Step());
    // The ball's view may not exist yet in the first steps, so a missing one is skipped here and
    // required only after the match.
    auto* ball = Find<BallVFX>(loop.runtime);
    if (ball && ball->ballTrail && ball->ballTrail->emitting) ++trailFrames;
    if (auto* rain = loop.runtime.FindObject("Rain"); rain && weatherShownAt < 0) weatherShownAt = step;
    // Counts changes of the text, not steps: a "5" that stays for many steps adds one.
    if (auto* c = Find<CountdownWidget>(loop.runtime); c && c->time && c->time->GetText() != lastCountdown) {
      lastCountdown = c->time->GetText();
      ++countdownTexts;
    }
    // These three count the steps in which a widget is open, so one opening that lasts 40 steps
    // adds 40. They prove that it was visible, not how often it opened.
    goalShown += ui->OpenWidgets.count(Widget_ID::GoalAnimation) ? 1 : 0;
    refereeShown += ui->OpenWidgets.count(Widget_ID::RefereeWidget) ? 1 : 0;
    foulShown += ui->OpenWidgets.count(Widget_ID::Foul) ? 1 : 0;
  }
  ASSERT_EQ(M().Phase, MatchPhase::MatchEnd);
  // Runs on past the end so that what follows it can finish, such as the rain being taken away,
  // which is checked below.
  for (int i = 0; i < 180; ++i) ASSERT_TRUE(Step());

  EXPECT_EQ(feed->Failures(), 0u) << "no listener threw";
  // The same inputs without any presentation end in the same state: views only read.
  {
    std::string error;
    auto bare = replay::MatchRunner::Create(header, error);
    ASSERT_TRUE(bare) << error;
    // The recorded steps are replayed in order, and a rejected step fails with its error text
    // before the checksums are compared.
    for (const auto& s : steps) ASSERT_TRUE(bare->Step(s, error)) << error;
    EXPECT_EQ(bare->Checksum(), runner->Checksum());
  }
  // Every sound went out at the effects volume or on its way there in a fade.
  int plays = 0;
  for (const auto& call : audio.Calls())
    if (call.kind == render::RecordingAudio::Call::Kind::Play) {
      ++plays;
      EXPECT_GE(call.volume, 0.0f);
      EXPECT_LE(call.volume, render::AudioSource::GroupVolume(render::AudioGroup::Fx));
    }
  // Without a lower bound, the volume checks above would also pass for a match that played no
  // sound.
  EXPECT_GT(plays, 50);
  auto* ball = Find<BallVFX>(loop.runtime);
  ASSERT_TRUE(ball);
  int dust = 0;
  // Dust is recognised by its object's name, so the names given to the dust objects must keep the
  // word "Dust" or this sum stays 0.
  for (auto* p : loop.runtime.FindObjectsOfType<engine::fx::ParticleSystem>(true))
    if (p->Owner().Name().find("Dust") != std::string::npos) dust += static_cast<int>(p->PlayCount());
  int discSounds = 0;
  for (auto* d : loop.runtime.FindObjectsOfType<DiscAudioController>(true)) discSounds += d->Plays();
  auto* crowd = Find<CrowdAudioController>(loop.runtime);
  auto* goal = Find<GoalAnimationWidget>(loop.runtime);
  auto* foul = Find<FoulWidget>(loop.runtime);
  // Printed ahead of the count checks, so a failing one comes with the whole tally of the match.
  std::printf("impacts %d dust %d trail %d ballsnd %d discsnd %d cheers %d boos %d referee %d goal %d(%d) "
              "foul %d(%d) refereeframes %d countdown %d weather %d score %d-%d\n",
              ball->ImpactsShown(), dust, trailFrames, Find<BallAudioController>(loop.runtime)->Plays(), discSounds,
              crowd->Cheers(), crowd->Boos(), Find<RefereeAudioController>(loop.runtime)->Plays(), goal->Opened(),
              goalShown, foul->Fouls(), foulShown, refereeShown, countdownTexts, weatherShownAt, M().Players[0].Score,
              M().Players[1].Score);
  EXPECT_GT(ball->ImpactsShown(), 0);
  EXPECT_GT(dust, 0);
  EXPECT_GT(trailFrames, 0);
  EXPECT_GT(discSounds, 0);
  EXPECT_GT(crowd->Cheers(), 0);
  // Makes sure that a turn did run out of time; otherwise the next check could pass as 0 equal to
  // 0.
  EXPECT_GT(idled.size(), 0u);
  EXPECT_EQ(crowd->Boos(), static_cast<int>(idled.size())) << "once in each turn that ran out of time";
  EXPECT_EQ(foul->Fouls(), 1);
  EXPECT_GT(foulShown, 0);
  EXPECT_GT(goal->Opened(), 0);
  EXPECT_GT(refereeShown, 0);
  EXPECT_GE(countdownTexts, 5) << "5, 4, 3, 2, 1";
  // The value starts at -1 and keeps the first step that found the rain, so 0 or more means it
  // appeared. The next check then shows that it went away, not that it was never there.
  EXPECT_GE(weatherShownAt, 0);
  EXPECT_EQ(loop.runtime.FindObject("Rain"), nullptr) << "the weather clears at the end of the match";
  auto* debug = Find<DebugMatchPhaseView>(loop.runtime);
  ASSERT_TRUE(debug && debug->text);
  // The line is the phase name and both scores with single spaces, such as "MatchEnd 3 1".
  EXPECT_EQ(debug->text->GetText(), "MatchEnd " + std::to_string(M().Players[0].Score) + " " +
                                        std::to_string(M().Players[1].Score));
}

}  // namespace
