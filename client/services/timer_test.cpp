/*
 * Checks the timer's clock text, its end and loop handling, and the cooldown, driving time by hand
 * through Update steps and fake frames.
 */
#include "client/services/timer.h"

#include <gtest/gtest.h>

#include "client/services/timer_based_event.h"
#include "platform/engine/test_support.h"

namespace {

TEST(CountdownTest, PrintsMinutesUnboundedAndHours) {
  Timer t;
  t.Start(3600 + 120 + 5.5f, true, false);
  EXPECT_EQ(t.printInMinutesFormat(), "62:05");
  EXPECT_EQ(t.printInHoursFormat(), "01:02:05");
  // Seconds are floored, so 59.9 prints as 59 and is not rounded up to 60.
  t.currentTime = 59.9f;
  EXPECT_EQ(t.printInMinutesFormat(), "00:59");
}

TEST(CountdownTest, AnOvershootingStepEndsOnceAndResetsOrLoops) {
  int ends = 0;
  float seenAtEnd = 1;
  Timer t([&] { ++ends; });
  // Replaces the constructor's callback, so one end raises ends by 1, not 2.
  t.OnTimerEnd = [&] {
    ++ends;
    seenAtEnd = t.currentTime;
  };
  t.Start(2, true, false);
  EXPECT_FLOAT_EQ(t.Update(0.5f), 1.5f);
  // 1.5 - 5 gives -3.5, which the callback sees; reset then makes the returned value 0.
  EXPECT_FLOAT_EQ(t.Update(5), 0);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(seenAtEnd, -3.5f);
  EXPECT_FALSE(t.initialize);
  t.Start(2, true, true);
  // A step that lands exactly on 0 also ends the round.
  t.Update(2);
  EXPECT_FLOAT_EQ(t.currentTime, 2);
  EXPECT_EQ(ends, 2);
  t.Start(2, false, false);
  EXPECT_FLOAT_EQ(t.Update(1), 0);  // a timer without countdown does not move
}

TEST(CooldownTest, CanStartIsTrueOnceThenFalseForFifteenSecondsOfGameTime) {
  engine::FakeLoop loop;
  engine::FakeText label;
  auto* cooldown = loop.runtime.CreateObject("button")->AddComponent<TimerBasedEvent>();
  cooldown->timerText = &label;
  cooldown->textFormat = "wait {0}s";
  int ended = 0;
  cooldown->OnTimerEnded.AddListener([&] { ++ended; });
  EXPECT_TRUE(cooldown->CanStart());
  EXPECT_EQ(label.text, "wait 15s");
  EXPECT_FALSE(cooldown->CanStart());
  loop.Frames(4, 0.25);
  EXPECT_EQ(label.text, "wait 14s");
  // 4 + 55 frames of 0.25 make 14.75 seconds, so the last second is still showing; the next frame
  // completes 15.
  loop.Frames(14 * 4 - 1, 0.25);
  EXPECT_FALSE(cooldown->CanStart());
  EXPECT_EQ(label.text, "wait 1s");
  loop.Frame(0.25);
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(cooldown->CanStart());
}

}  // namespace
