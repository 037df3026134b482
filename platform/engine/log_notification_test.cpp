/*
 * Checks how log lines reach registered listeners: those added plainly hear them on the main loop,
 * threaded ones at once on whichever thread logged. It also checks that a listener which logs or
 * throws leaves the logger working.
 */
#include "platform/engine/log_notification.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

struct Seen {
  std::string condition;
  LogType type;
  bool onMain;
};

TEST(LogNotificationTest, LinesArriveWithTheirTypeAndMarkupAndOffThreadLinesOnTheMainLoop) {
  FakeLoop loop;
  dflog::Capture quiet;
  std::vector<Seen> main, threaded;
  const int a = AddLogListener([&](const std::string& c, const std::string&, LogType t) {
    main.push_back({c, t, IsMainThread()});
  });
  const int b = AddThreadedLogListener([&](const std::string& c, const std::string&, LogType t) {
    threaded.push_back({c, t, IsMainThread()});
  });
  dflog::Warning("<color=yellow>careful</color>");
  ReportException("NullReference in Update");
  // Joining means the worker's line is logged before the checks, yet no frame has run, so `main`
  // still holds two entries while `threaded` has three.
  std::thread([] { dflog::Info("from a worker"); }).join();
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[0].condition, "<color=yellow>careful</color>");
  EXPECT_EQ(main[0].type, LogType::Warning);
  EXPECT_EQ(main[1].type, LogType::Exception);
  EXPECT_EQ(threaded.size(), 3u);
  EXPECT_FALSE(threaded[2].onMain);
  // The frame delivers the waiting line, now on the main thread.
  loop.Frame();
  ASSERT_EQ(main.size(), 3u);
  EXPECT_EQ(main[2].condition, "from a worker");
  EXPECT_EQ(main[2].type, LogType::Log);
  EXPECT_TRUE(main[2].onMain);
  RemoveLogListener(a);
  RemoveLogListener(b);
  dflog::Error("after");
  EXPECT_EQ(main.size(), 3u);
}

TEST(LogNotificationTest, AListenerThatLogsOrFailsDoesNotTakeTheLoggerDown) {
  dflog::Capture quiet;
  int calls = 0;
  const int a = AddLogListener([&](const std::string&, const std::string&, LogType) {
    ++calls;
    dflog::Error("logged from a listener");
  });
  const int b = AddLogListener([](const std::string&, const std::string&, LogType) { throw std::runtime_error("x"); });
  EXPECT_NO_THROW(dflog::Info("first"));
  // The listener's own line comes back to it, so one Info line gives more than one call; the bound
  // of 20 shows that this feedback ends.
  EXPECT_GT(calls, 1);
  EXPECT_LT(calls, 20);
  RemoveLogListener(a);
  RemoveLogListener(b);
}

}  // namespace
}  // namespace engine
