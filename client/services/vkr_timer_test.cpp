/*
 * Drives the timer through a fake engine loop in steps of 0.25 and compares recorded run times,
 * handle reads and pool counts with worked values. The timer state is process-wide, so the fixture
 * resets it before and after each test, and tests that loop over cases reset it and build a new
 * loop for each case. Callbacks capture locals or the fixture, so none may stay scheduled beyond
 * its test.
 */
#include "client/services/vkr_timer.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

constexpr double kStep = 0.25;  // exact in binary, so game times compare exactly

class TimerTest : public ::testing::Test {
 protected:
  // Reset also forgets the host, so the first timer of a test creates a new one.
  void SetUp() override { VKR_Timer::Reset(); }
  void TearDown() override { VKR_Timer::Reset(); }
  // Runs frames until game time reaches `until`.
  void RunUntil(double until) {
    while (engine::Time::GameTime() < until) loop.Frame(kStep);
  }
  VKR_Timer::Callback Recording() {
    return [this] { times.push_back(engine::Time::GameTime()); };
  }
  engine::FakeLoop loop;
  std::vector<double> times;
};

// A delay of 0 or less is already due when it is scheduled, yet it runs in the first frame, at
// 0.25, because only the sweep calls callbacks.
TEST_F(TimerTest, SchedulesRunAtTheirDueGameTimes) {
  struct Case {
    const char* name;
    double delay;
    int iterations;
    double interval;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"delay 2, 3 runs", 2, 3, -1, {2, 4, 6}},
      {"delay 2, 3 runs, interval 0.5", 2, 3, 0.5, {2, 2.5, 3}},
      {"negative delay runs at once", -1, 1, -1, {kStep}},
      {"delay 0 at game time 0 is not lost", 0, 1, -1, {kStep}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VKR_Timer::Reset();
    engine::FakeLoop fresh;
    std::vector<double> seen;
    VKR_Timer::In(c.delay, [&] { seen.push_back(engine::Time::GameTime()); }, c.iterations, c.interval);
    EXPECT_TRUE(seen.empty());  // never during the schedule
    while (engine::Time::GameTime() < 8) fresh.Frame(kStep);
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(TimerTest, NegativeRunsRepeatUntilCancelledAndIntervalZeroRunsEveryFrame) {
  VKR_Timer::Handle forever;
  VKR_Timer::In(1, Recording(), -1, &forever);
  RunUntil(5);
  EXPECT_EQ(times, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(forever.IterationsLeft(), 0);  // 0 means unlimited
  forever.Cancel();
  times.clear();
  VKR_Timer::Handle everyFrame;
  VKR_Timer::In(0, Recording(), 0, 0, &everyFrame);
  // At 5.25 the sweep recycles the cancelled event at index 0 and ends its pass, so the new event
  // behind it first runs at 5.5.
  RunUntil(6);
  // A new event is first examined in the next pass of the sweep.
  EXPECT_EQ(times, (std::vector<double>{5.5, 5.75, 6}));
}

// Due at 2, the timer is paused at 1 with 1 left to wait. The 12 frames up to 4 move its due time
// to 5, where it runs.
TEST_F(TimerTest, APausedHandleKeepsItsRemainingWait) {
  VKR_Timer::Handle h;
  VKR_Timer::In(2, Recording(), &h);
  RunUntil(1);
  h.SetPaused(true);
  RunUntil(4);
  EXPECT_TRUE(times.empty());
  EXPECT_DOUBLE_EQ(h.TimeUntilNextIteration(), 1.0);
  EXPECT_TRUE(h.Paused());
  h.SetPaused(false);
  RunUntil(6);
  EXPECT_EQ(times, std::vector<double>{5});
}

// At scale 0 the 40 frames leave game time at 0.25, so the timer still comes due at 1 once the
// scale is back.
TEST_F(TimerTest, NothingDueRunsWhileTheTimeScaleIsZero) {
  VKR_Timer::In(1, Recording());
  loop.Frame(kStep);
  loop.runtime.SetTimeScale(0);
  loop.Frames(40, kStep);
  EXPECT_TRUE(times.empty());
  loop.runtime.SetTimeScale(1);
  RunUntil(1);
  EXPECT_EQ(times, std::vector<double>{1});
}

// The second call cancels the event that the handle holds and binds the new one. The first is only
// marked, and the sweep recycles it without calling it.
TEST_F(TimerTest, SchedulingWithAnActiveHandleReplacesItsTimer) {
  VKR_Timer::Handle h;
  int first = 0, second = 0;
  VKR_Timer::In(1, [&] { ++first; }, &h);
  VKR_Timer::In(1, [&] { ++second; }, &h);
  RunUntil(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(h.Active());
}

// The first event returns to the pool with id 0, and the second timer takes the same object as id
// 2. Created therefore stays 1, and cancelling through the handle with id 1 does nothing.
TEST_F(TimerTest, AStaleHandleNeverTouchesTheTimerThatReusedItsEvent) {
  VKR_Timer::Handle stale, current;
  VKR_Timer::In(kStep, [] {}, &stale);
  RunUntil(1);
  EXPECT_FALSE(stale.Active());
  VKR_Timer::In(1, Recording(), &current);  // takes the pooled event
  EXPECT_EQ(VKR_Timer::EditorGetStats().Created, 1);
  EXPECT_FALSE(stale.Active());
  EXPECT_EQ(stale.DurationLeft(), 0);
  stale.Cancel();
  RunUntil(2);
  EXPECT_EQ(times, std::vector<double>{2});
}

// Created falls to 0 because the pool is emptied along with the active list.
TEST_F(TimerTest, DestroyAllLeavesEveryHandleInactiveAndRunsNothing) {
  VKR_Timer::Handle h;
  VKR_Timer::In(1, Recording(), 3, &h);
  VKR_Timer::In(1, Recording());
  VKR_Timer::DestroyAll();
  EXPECT_FALSE(h.Active());
  RunUntil(4);
  EXPECT_TRUE(times.empty());
  EXPECT_EQ(VKR_Timer::EditorGetStats().Created, 0);
}

// The cancel happens while Run is still calling the callback. Run sees the mark afterwards and
// recycles the event instead of setting a new due time.
TEST_F(TimerTest, ARepeatingTimerCancelledInItsOwnCallbackStops) {
  VKR_Timer::Handle h;
  VKR_Timer::In(1, [&] {
    times.push_back(engine::Time::GameTime());
    h.Cancel();
  }, -1, &h);
  RunUntil(5);
  EXPECT_EQ(times, std::vector<double>{1});
}

// The throw at 1 uses up a run, so the second comes at 2 and ends the timer. The other timer still
// runs every 0.5 up to 5, which makes 10 runs.
TEST_F(TimerTest, AFailingCallbackIsReportedAndKeepsItsSchedule) {
  dflog::Capture capture;
  VKR_Timer::In(1, [&] {
    times.push_back(engine::Time::GameTime());
    throw std::runtime_error("callback broke");
  }, 2);
  int others = 0;
  VKR_Timer::In(0.5, [&] { ++others; }, -1);
  RunUntil(5);
  EXPECT_EQ(times, (std::vector<double>{1, 2}));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "callback broke"));
  EXPECT_EQ(others, 10);
}

TEST_F(TimerTest, ASceneLoadCancelsTimersUnlessTheirHandleKeptThem) {
  loop.runtime.RegisterScene("Next", 1, {});
  VKR_Timer::Handle kept, dropped;
  int keptRuns = 0, droppedRuns = 0;
  VKR_Timer::In(1, [&] { ++keptRuns; }, &kept);
  VKR_Timer::In(1, [&] { ++droppedRuns; }, &dropped);
  // Has to come before the load, which clears the id of each event that still has CancelOnLoad
  // set.
  kept.SetCancelOnLoad(false);
  loop.runtime.LoadScene(1);
  RunUntil(2);
  EXPECT_EQ(keptRuns, 1);
  EXPECT_EQ(droppedRuns, 0);
  EXPECT_FALSE(dropped.Active());
  EXPECT_NE(loop.runtime.FindObject("Timers"), nullptr);  // the host is kept across loads
}

// With fewer than 500 events each is examined every frame; with 500 or more, every
// second frame (LifeTime grows by the step at each examination).
TEST_F(TimerTest, TheSweepExaminesAtMost500EventsPerFrame) {
  struct Case {
    int events;
    double lifeAfterFourFrames;
  };
  // With 499 events the batch has room to wrap in the same frame, which gives 4 examinations in 4
  // frames. With 500 the wrap takes up the next frame, and 600 need two frames (500, then 100), so
  // both give 2.
  for (const auto& c : {Case{499, 4 * kStep}, Case{500, 2 * kStep}, Case{600, 2 * kStep}}) {
    SCOPED_TRACE(c.events);
    VKR_Timer::Reset();
    engine::FakeLoop fresh;
    std::vector<VKR_Timer::Handle> handles(static_cast<size_t>(c.events));
    for (auto& h : handles) VKR_Timer::In(1000, [] {}, &h);
    fresh.Frame(kStep);  // the first sweep starts at the first event
    const double before = handles.back().Duration();
    fresh.Frames(4, kStep);
    EXPECT_DOUBLE_EQ(handles.back().Duration() - before, c.lifeAfterFourFrames);
  }
  VKR_Timer::Reset();
  engine::FakeLoop fresh;
  int ran = 0;
  // The first frame runs only the event at index 0, the second runs 500 and the third the last 99.
  for (int i = 0; i < 600; ++i) VKR_Timer::In(0, [&] { ++ran; });
  fresh.Frames(3, kStep);
  EXPECT_EQ(ran, 600);
  EXPECT_EQ(VKR_Timer::EditorGetStats().Inactive, 600);
}

TEST_F(TimerTest, HandleReadsFollowTheBoundEvent) {
  VKR_Timer::Handle h;
  RunUntil(1);
  VKR_Timer::In(1.23456, VKR_Timer::Named("Hide", [] {}), 3, 0.5, &h);
  EXPECT_TRUE(h.Active());
  EXPECT_DOUBLE_EQ(h.TimeOfInitiation(), 1);
  EXPECT_DOUBLE_EQ(h.TimeOfFirstIteration(), 2.23456);
  EXPECT_DOUBLE_EQ(h.Delay(), 1.235);
  EXPECT_EQ(h.IterationsTotal(), 3);
  EXPECT_DOUBLE_EQ(h.DurationLeft(), 1.23456 + 0.5 * 2);
  EXPECT_EQ(h.MethodName(), "Hide");
  EXPECT_EQ(h.MethodInfo(), "Hide()");
  // Makes the event due at once, so the next frame runs it and the 3 runs left become 2.
  h.Execute();
  loop.Frame(kStep);
  EXPECT_EQ(h.IterationsLeft(), 2);
  // From here the reads give their fallbacks: an empty name, and true for CancelOnLoad.
  h.SetId(0);
  EXPECT_FALSE(h.Active());
  EXPECT_EQ(h.MethodName(), "");
  EXPECT_TRUE(h.CancelOnLoad());
}

TEST_F(TimerTest, MethodNamesServeDiagnosticsAndCancelAllByName) {
  VKR_Timer::In(5, VKR_Timer::NamedArg("ShowPopup", [](const VKR_Timer::Object&) {}),
                VKR_Timer::Object(std::vector<std::any>{1, std::string("a")}));
  VKR_Timer::In(5, [] {});
  VKR_Timer::In(5, VKR_Timer::Named("Refresh", [] { FAIL() << "cancelled by name"; }));
  EXPECT_EQ(VKR_Timer::EditorGetMethodInfo(0), "ShowPopup(1, a)");
  EXPECT_EQ(VKR_Timer::EditorGetMethodInfo(1), "delegate()");
  EXPECT_EQ(VKR_Timer::EditorGetMethodInfo(3), "Argument out of range.");
  // Indexes count from 0 in scheduling order and ids from 1, so index 2 has id 3.
  EXPECT_EQ(VKR_Timer::EditorGetMethodId(2), 3);
  EXPECT_EQ(VKR_Timer::EditorGetMethodId(-1), 0);
  // The marked event is recycled without its failing callback being called. The other two run at
  // 5, which leaves the active list empty.
  VKR_Timer::CancelAll("Refresh");
  RunUntil(6);
  EXPECT_EQ(VKR_Timer::EditorGetStats().Active, 0);
}

TEST_F(TimerTest, SchedulingWithoutACallbackIsRefusedAndLeavesTheHandleAlone) {
  VKR_Timer::Handle h;
  VKR_Timer::In(5, Recording(), &h);
  dflog::Capture capture;
  VKR_Timer::In(1, VKR_Timer::Callback{}, &h);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Error: (VKR_Timer) Aborted event because function is null."));
  EXPECT_TRUE(h.Active());
  // Unlike the refused schedule, a failed bind does clear the handle.
  h.SetId(999);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Failed to assign event with Id '999'."));
  EXPECT_FALSE(h.Active());
}

TEST_F(TimerTest, AStopwatchMeasuresFromItsStart) {
  RunUntil(1);
  VKR_Timer::Handle watch;
  VKR_Timer::Start(&watch);
  RunUntil(3);
  EXPECT_DOUBLE_EQ(watch.TimeOfInitiation(), 1);
  // The 8 frames from 1 to 3 add 0.25 each.
  EXPECT_DOUBLE_EQ(watch.Duration(), 2);
  EXPECT_TRUE(watch.Active());
}

}  // namespace
