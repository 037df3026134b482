/*
 * Tests the conversions and the fetching of TimeUtility, then the scale, pause and fade of
 * VKR_TimeUtility. The fetching tests install a scripted source that stores the callback of each
 * request, so a test decides when and in which order answers arrive. Game time moves only as a
 * test runs frames on its FakeLoop, and the scale tests renew the client context before and after
 * themselves.
 */
#include "client/services/client_context.h"
#include "client/services/time_utility.h"

#include <gtest/gtest.h>
#include <vector>

#include "client/services/vkr_time_utility.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

TEST(TimeConversionTest, ParsesTheFixedPositionsOfAnIsoText) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  // The text with the one-digit month ends in a fraction so that it is long enough; it fails on
  // the "3-" found where two month digits belong, not on its length.
  const Case cases[] = {
      {"2024-03-05T07:08:09.123456+00:00", DateTime{2024, 3, 5, 7, 8, 9}},
      {"2024-02-29T23:59:59", DateTime{2024, 2, 29, 23, 59, 59}},
      {"2024-03-05T07:08", std::nullopt},              // too short
      {"2024-3-05T07:08:09.1", std::nullopt},           // not digits at the fixed positions
      {"2024-13-05T07:08:09", std::nullopt},           // month 13
      {"2024-03-05T24:00:00", std::nullopt},           // hour 24
      {"2023-02-29T00:00:00", std::nullopt},           // not a leap year
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeUtility::CreateDateTime(c.text), c.expected);
  }
}

TEST(TimeConversionTest, HourMinuteKeepsTheDayEvenWhenItLiesInThePast) {
  const DateTime now{2024, 3, 5, 10, 0, 0};
  EXPECT_EQ(TimeUtility::CreateDateTimeOnlyHourMinute(now, "23:30"), (DateTime{2024, 3, 5, 23, 30, 0}));
  EXPECT_EQ(TimeUtility::CreateDateTimeOnlyHourMinute(now, "08:15"), (DateTime{2024, 3, 5, 8, 15, 0}));
  // "25:00" is all digits where digits are read and is turned down by DateTime::Make, while "9:30"
  // already fails because its first two characters are "9:".
  EXPECT_EQ(TimeUtility::CreateDateTimeOnlyHourMinute(now, "25:00"), std::nullopt);
  EXPECT_EQ(TimeUtility::CreateDateTimeOnlyHourMinute(now, "9:30"), std::nullopt);
}

TEST(TimeConversionTest, SecondsBecomeClockParts) {
  struct Case {
    double seconds;
    TimeUtility::RawTime raw;
    std::optional<std::string> clock;  // SecondsToHourFormat, as "HH:mm:ss"
  };
  // The last two rows have raw parts but no clock text. 24 hours gives hour 24, which is no time
  // of day, and -61 is cut toward zero: 0 hours, -61 / 60 = -1 minute and -1 second.
  const Case cases[] = {
      {3600 + 120 + 5.9, {1, 2, 5}, "01:02:05"},
      {59.99, {0, 0, 59}, "00:00:59"},
      {0, {0, 0, 0}, "00:00:00"},
      {23 * 3600 + 59 * 60 + 59, {23, 59, 59}, "23:59:59"},
      {24 * 3600, {24, 0, 0}, std::nullopt},
      {-61, {0, -1, -1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimeUtility::SecondsToRawTime(c.seconds), c.raw);
    const auto formatted = TimeUtility::SecondsToHourFormat(c.seconds);
    // Ends the test on a mismatch, since *c.clock below must not be read from an empty optional.
    ASSERT_EQ(formatted.has_value(), c.clock.has_value());
    if (formatted) {
      EXPECT_EQ(TimeUtility::DateTimeHourFormatToString(*formatted), *c.clock);
      EXPECT_EQ(formatted->year, 2100);
    }
  }
  EXPECT_EQ(TimeUtility::DateTimeHourFormatToString({2024, 3, 5, 7, 8, 9}), "07:08:09");
}

// A world-time service whose answers the test hands out in any order.
class ScriptedWorldTime : public WorldTimeSource {
 public:
  // Answers nothing by itself. Both lists grow together, so pending[n] is the callback of the
  // request for urls[n].
  void Get(const std::string& url, Done done) override {
    urls.push_back(url);
    pending.push_back(std::move(done));
  }
  std::vector<std::string> urls;
  std::vector<Done> pending;
};

// The smallest body ReadWorldTimeAnswer accepts. The text goes in unescaped, so it must hold no
// quotes or backslashes.
std::string Answer(const char* datetime) { return std::string("{\"utc_datetime\":\"") + datetime + "\"}"; }

class TimeUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeUtility::UtcTimeUrl = "https://time.test/api/timezone/Etc/UTC";
    TimeUtility::SetWorldTimeSource(service);
    utility = loop.runtime.CreateObject("TimeUtility")->AddComponent<TimeUtility>();
  }
  // The source and the address outlive the fixture, so both are put back for later tests; null
  // installs the source that stands for none.
  void TearDown() override {
    TimeUtility::SetWorldTimeSource(nullptr);
    TimeUtility::UtcTimeUrl.clear();
  }
  engine::FakeLoop loop;
  std::shared_ptr<ScriptedWorldTime> service = std::make_shared<ScriptedWorldTime>();
  TimeUtility* utility = nullptr;
};

TEST_F(TimeUtilityTest, FetchesEveryTwoSecondsOfGameTimeAndNotWhilePaused) {
  // At 0.5 s a frame the delay of 2 is reached on the fourth and the eighth frame, hence two
  // requests.
  loop.Frames(8, 0.5);  // 4 s
  EXPECT_EQ(service->urls.size(), 2u);
  EXPECT_EQ(service->urls[0], TimeUtility::UtcTimeUrl);
  loop.runtime.SetTimeScale(0);
  // With the scale at 0 these 10 s of frames add nothing to the counter that Update keeps.
  loop.Frames(20, 0.5);
  EXPECT_EQ(service->urls.size(), 2u);
  loop.runtime.SetTimeScale(1);
  TimeUtility::UtcTimeUrl.clear();  // no address in the settings: nothing is asked
  // The counter still reaches the delay here, but FetchUtcTime returns before it asks the source.
  loop.Frames(8, 0.5);
  EXPECT_EQ(service->urls.size(), 2u);
}

TEST_F(TimeUtilityTest, OnlyTheNewestAnswerIsKept) {
  utility->FetchUtcTime();
  utility->FetchUtcTime();
  // Request 2 is answered first and becomes the last applied, so the answer to request 1 is
  // dropped as 1 < 2.
  service->pending[1](Answer("2024-03-05T07:08:10.0+00:00"));
  service->pending[0](Answer("2024-03-05T07:08:09.0+00:00"));  // late answer to the older request
  EXPECT_EQ(utility->UtcTime, (DateTime{2024, 3, 5, 7, 8, 10}));
}

TEST_F(TimeUtilityTest, AMalformedAnswerIsRefusedWithAnErrorAndNoAnswerChangesNothing) {
  utility->FetchUtcTime();
  // A good time goes in first, so that the checks below can see it survive each bad answer.
  service->pending[0](Answer("2024-03-05T07:08:09Z"));
  // Four ways to fail: no JSON at all, the key missing, a text too short for a date-time, and a
  // number where a text is expected.
  for (const char* bad : {"garbage", "{}", "{\"utc_datetime\":\"2024-03\"}", "{\"utc_datetime\":5}"}) {
    SCOPED_TRACE(bad);
    // A new capture each round, so an error logged for an earlier text cannot satisfy this one's
    // check.
    dflog::Capture capture;
    utility->FetchUtcTime();
    service->pending.back()(std::string(bad));
    EXPECT_TRUE(capture.Contains(dflog::Level::Error, "world-time answer refused"));
    EXPECT_EQ(utility->UtcTime, (DateTime{2024, 3, 5, 7, 8, 9}));
  }
  dflog::Capture capture;
  utility->FetchUtcTime();
  service->pending.back()(std::nullopt);
  // No answer leaves the log empty, unlike an answer that was refused.
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(utility->UtcTime, (DateTime{2024, 3, 5, 7, 8, 9}));
}

TEST_F(TimeUtilityTest, ASecondInstanceRemovesItsObject) {
  engine::GameObject* second = loop.runtime.CreateObject("another");
  second->AddComponent<TimeUtility>();
  // The Ref reads as null once the object is gone, whereas the plain pointer would dangle after
  // the frame.
  engine::Ref<engine::GameObject> ref(second);
  loop.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(TimeUtility::Instance(), utility);
}

class TimeScaleTest : public ::testing::Test {
 protected:
  void SetUp() override { ClientContext::Fresh(); }
  void TearDown() override { ClientContext::Fresh(); }
  engine::FakeLoop loop;
};

TEST_F(TimeScaleTest, ScalesOutsideTheRangeAreClampedWithAWarning) {
  struct Case {
    double asked, set;
    bool warned;
  };
  // 2 is cut to 1 and 0.05 raised to 0.1, while the limit 0.1 itself passes without a warning. The
  // fixed step follows the scale that was set, so 0.5 gives 0.02 * 0.5 = 0.01.
  for (const auto& c : {Case{2, 1.0, true}, Case{0.05, 0.1, true}, Case{0.5, 0.5, false}, Case{0.1, 0.1, false}}) {
    SCOPED_TRACE(c.asked);
    dflog::Capture capture;
    VKR_TimeUtility::SetTimeScale(c.asked);
    EXPECT_DOUBLE_EQ(VKR_TimeUtility::TimeScale(), c.set);
    EXPECT_DOUBLE_EQ(engine::Time::FixedDeltaTime(), 0.02 * c.set);
    EXPECT_EQ(capture.Contains(dflog::Level::Warning, "clamped"), c.warned);
  }
}

TEST_F(TimeScaleTest, PausingTwiceAndResumingOnceRestoresTheScaleAndFixedStep) {
  VKR_TimeUtility::SetTimeScale(0.5);
  const double fixedStep = engine::Time::FixedDeltaTime();
  VKR_TimeUtility::SetPaused(true);
  // The second pause finds the scale already at 0 and must not keep that as the value to restore,
  // or resuming would leave time stopped.
  VKR_TimeUtility::SetPaused(true);
  EXPECT_EQ(VKR_TimeUtility::TimeScale(), 0);
  loop.Frame(1.0);
  EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 0);
  VKR_TimeUtility::SetPaused(false);
  EXPECT_DOUBLE_EQ(VKR_TimeUtility::TimeScale(), 0.5);
  EXPECT_DOUBLE_EQ(engine::Time::FixedDeltaTime(), fixedStep);
  EXPECT_FALSE(VKR_TimeUtility::Paused());
}

TEST_F(TimeScaleTest, FadeMovesByTheFrameFractionAndSnapsNearTheTarget) {
  loop.Frame(1.0 / 60);
  // At speed 1 the fraction is 1/60 * 60 * 1 = 1, the whole distance, so a single call lands on
  // the target.
  VKR_TimeUtility::FadeTimeScale(0.5, 1);
  EXPECT_DOUBLE_EQ(VKR_TimeUtility::TimeScale(), 0.5);

  VKR_TimeUtility::SetTimeScale(1.0);
  loop.Frame(1.0 / 60);  // the scale applies from this frame: dt * 60 * 0.1 = 0.1
  VKR_TimeUtility::FadeTimeScale(0.5, 0.1);
  // One tenth of the way from 1.0 to 0.5: 1.0 - 0.5 * 0.1 = 0.95.
  EXPECT_NEAR(VKR_TimeUtility::TimeScale(), 0.95, 1e-9);
  int frames = 1;
  // Each call covers only part of what is left, so the exact comparison counts on the final snap
  // to 0.5. The limit of 200 frames turns a missing snap into a failed test and not an endless
  // loop.
  while (VKR_TimeUtility::TimeScale() != 0.5 && frames < 200) {
    loop.Frame(1.0 / 60);
    VKR_TimeUtility::FadeTimeScale(0.5, 0.1);
    ++frames;
  }
  EXPECT_EQ(VKR_TimeUtility::TimeScale(), 0.5);
  EXPECT_LT(frames, 200);
}

}  // namespace
