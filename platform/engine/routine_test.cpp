/*
 * Drives routines frame by frame on a fake loop and compares the steps they record with what each
 * kind of wait allows. A routine runs at once up to its first wait, so a step is already there
 * before any frame; later steps show in which frame it was resumed. A counter of destroyed locals
 * shows when a coroutine's frame is freed.
 */
#include "platform/engine/routine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

class Host : public Component {};

// Counts how many of its steps ran and whether its frame was released.
struct Probe {
  std::vector<std::string> steps;
  int released = 0;
};

// A local of this type lives in the coroutine's frame, so its destructor counts both a normal end
// and a frame destroyed while suspended.
struct ReleaseMark {
  Probe* probe;
  ~ReleaseMark() { ++probe->released; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared first because host is created in its runtime.
  FakeLoop loop;
  Host* host = loop.runtime.CreateObject("host")->AddComponent<Host>();
  Probe probe;
};

// The wait is taken by value so that the awaiter lives in the coroutine's frame until it ends.
Routine Waits(Probe& p, RoutineAwaiter wait) {
  ReleaseMark mark{&p};
  p.steps.push_back("before");
  co_await std::move(wait);
  p.steps.push_back("after");
}

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
  host->StartRoutine(Waits(probe, NextFrame()));
  EXPECT_EQ(probe.steps, std::vector<std::string>{"before"});
  loop.Frame();
  EXPECT_EQ(probe.steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(probe.released, 1);
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
  host->StartRoutine(Waits(probe, WaitForSeconds(1.0)));
  // Three frames make 0.75 s, short of 1.0; the fourth reaches it exactly, as 0.25 has no rounding
  // error.
  loop.Frames(3, 0.25);
  EXPECT_EQ(probe.steps.size(), 1u);
  loop.Frame(0.25);
  EXPECT_EQ(probe.steps.size(), 2u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsDoNot) {
  Probe real;
  host->StartRoutine(Waits(probe, WaitForSeconds(0.5)));
  host->StartRoutine(Waits(real, WaitForSecondsRealtime(0.5)));
  loop.runtime.SetTimeScale(0);
  loop.Frames(10, 0.25);
  EXPECT_EQ(probe.steps.size(), 1u);
  EXPECT_EQ(real.steps.size(), 2u);
  loop.runtime.SetTimeScale(1);
  // The whole 0.5 s is still to run after the freeze, and two frames of 0.25 s supply it.
  loop.Frames(2, 0.25);
  EXPECT_EQ(probe.steps.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrameFromTheNext) {
  bool ready = true;
  host->StartRoutine(Waits(probe, WaitUntil([&] { return ready; })));
  EXPECT_EQ(probe.steps.size(), 1u);  // never finishes inside StartRoutine
  // Turned false before any frame, so the earlier true must not have been remembered.
  ready = false;
  loop.Frames(3);
  EXPECT_EQ(probe.steps.size(), 1u);
  ready = true;
  loop.Frame();
  EXPECT_EQ(probe.steps.size(), 2u);
}

TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
  auto op = std::make_shared<AsyncOperation>();
  host->StartRoutine(Waits(probe, WaitFor(op)));
  loop.Frames(2);
  EXPECT_EQ(probe.steps.size(), 1u);
  op->Complete();
  loop.Frame();
  EXPECT_EQ(probe.steps.size(), 2u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  struct Late : Component {
    Probe* p;
    void Update() override { p->steps.push_back("update"); }
    void LateUpdate() override { p->steps.push_back("late"); }
  };
  auto* late = loop.runtime.CreateObject("late")->AddComponent<Late>();
  late->p = &probe;
  // This frame gets the late object going; its steps are then dropped so that only the next frame
  // is compared.
  loop.Frame();
  probe.steps.clear();
  struct Starter : Component {
    Probe* p;
    void Update() override {
      if (!started) StartRoutine(Waits(*p, WaitForEndOfFrame()));
      started = true;
    }
    bool started = false;
  };
  auto* starter = loop.runtime.CreateObject("s")->AddComponent<Starter>();
  starter->p = &probe;
  loop.Frame();
  // StartRoutine runs the body at once, inside Update, which puts "before" ahead of "late".
  EXPECT_EQ(probe.steps, (std::vector<std::string>{"update", "before", "late", "after"}));
}

Routine Inner(Probe& p) {
  p.steps.push_back("inner");
  co_await NextFrame();
  p.steps.push_back("inner done");
}

Routine Outer(Probe& p) {
  co_await Inner(p);
  p.steps.push_back("outer done");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  host->StartRoutine(Outer(probe));
  EXPECT_EQ(probe.steps, std::vector<std::string>{"inner"});
  loop.Frame();
  // One frame carries both last steps: when Inner ends, control passes straight to Outer without
  // another wait.
  EXPECT_EQ(probe.steps, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

Routine Forever(Probe& p) {
  ReleaseMark mark{&p};
  for (;;) {
    p.steps.push_back("tick");
    co_await NextFrame();
  }
}

// Each way the owner can go away stops its routines and releases their frames.
TEST(RoutineOwnerTest, StopsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<void(FakeLoop&, Host&)> end;
    size_t ticks = 2;  // destroying waits for the end of the next frame: one more tick
  };
  const Case cases[] = {
      {"all stopped", [](FakeLoop&, Host& h) { h.StopAllRoutines(); }},
      {"component disabled", [](FakeLoop&, Host& h) { h.SetEnabled(false); }},
      {"object deactivated", [](FakeLoop&, Host& h) { h.Owner().SetActive(false); }},
      {"parent deactivated",
       [](FakeLoop& loop, Host& h) {
         GameObject* parent = loop.runtime.CreateObject("parent");
         h.Owner().SetParent(parent);
         parent->SetActive(false);
       }},
      {"object destroyed", [](FakeLoop& loop, Host& h) { loop.runtime.Destroy(&h.Owner()); }, 3},
      {"component destroyed", [](FakeLoop& loop, Host& h) { loop.runtime.Destroy(&h); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLoop loop;
    Probe p;
    auto* h = loop.runtime.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(Forever(p));
    // One tick came from StartRoutine and one from this frame, which gives the 2.
    loop.Frame();
    ASSERT_EQ(p.steps.size(), 2u);
    c.end(loop, *h);
    loop.Frames(3);
    EXPECT_EQ(p.steps.size(), c.ticks);
    // Forever never returns, so its mark is released by destroying the suspended frame.
    EXPECT_EQ(p.released, 1);
  }
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
  Probe other;
  const RoutineId first = host->StartRoutine(Forever(probe));
  host->StartRoutine(Forever(other));
  host->StopRoutine(first);
  loop.Frames(2);
  EXPECT_EQ(probe.steps.size(), 1u);
  // One tick at the start plus two frames; the stopped one keeps only its first.
  EXPECT_EQ(other.steps.size(), 3u);
}

Routine StopsItsOwner(Probe& p, Host& h) {
  ReleaseMark mark{&p};
  co_await NextFrame();
  h.Owner().SetActive(false);  // stops this very routine while it runs
  p.steps.push_back("still finishes this step");
  co_await NextFrame();
  p.steps.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAfterItsStep) {
  host->StartRoutine(StopsItsOwner(probe, *host));
  loop.Frames(3);
  // A coroutine's frame cannot be destroyed while its code runs, so the step finishes; the wait
  // after it is never resumed.
  EXPECT_EQ(probe.steps, std::vector<std::string>{"still finishes this step"});
  EXPECT_EQ(probe.released, 1);
}

TEST_F(RoutineTest, IsRefusedOnAnInactiveObject) {
  host->Owner().SetActive(false);
  dflog::Capture capture;
  EXPECT_EQ(host->StartRoutine(Waits(probe, NextFrame())), 0u);
  loop.Frame();
  // The body begins suspended, so refusing the start leaves even "before" unrecorded.
  EXPECT_TRUE(probe.steps.empty());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "inactive"));
}

Routine Throws(Probe& p) {
  p.steps.push_back("before");
  co_await NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AFailingRoutineIsReportedAndEnds) {
  dflog::Capture capture;
  host->StartRoutine(Throws(probe));
  // The first frame resumes the routine into its throw, which promise_type stores; the second
  // shows that the loop carries on.
  loop.Frames(2);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "routine failed"));
}

}  // namespace
}  // namespace engine
