#include "client/diagnostics/errlog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/diagnostics/errlog_common.h"
#include "client/diagnostics/errlog_data.h"
#include "client/diagnostics/error_payload.h"
#include "client/services/base64.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/json_node.h"
#include "platform/log/log.h"
#include "tests/fake_http/fake_http_client.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/fakes/poll_until.h"

namespace {

constexpr const char* kKey = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";

class ErrlogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errlogcommon::SetHost("https://errors.test");
    errlogcommon::SetDevice(phone::FakeDeviceInfo());
    errlogcommon::SetHttpClient(http);
    http->SetDefault(http::FakeReply::Ok("{}"));
  }
  void TearDown() override {
    errlogcommon::SetHttpClient(nullptr);
    dflog::ClearSecrets();
  }

  errlog* AddReporter(std::function<void(errlog&)> setUp = {}) {
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* reporter = loop.runtime.CreateObject("errlog")->AddComponent<errlog>();
    reporter->APIKey = kKey;
    reporter->verboseLogging = false;
    if (setUp) setUp(*reporter);
    return reporter;
  }

  std::vector<http::JSONNode> Reports() const {
    std::vector<http::JSONNode> out;
    for (const auto& r : http->Sent()) out.push_back(*http::JSONNode::Parse(r.body));
    return out;
  }

  engine::FakeLoop loop;
  std::shared_ptr<http::FakeHttpClient> http = std::make_shared<http::FakeHttpClient>();
};

TEST_F(ErrlogTest, ReportCarriesEveryMemberInOrder) {
  AddReporter();
  dflog::Error("Boom: the disc left the pitch");
  loop.Frame();

  ASSERT_EQ(http->Sent().size(), 1u);
  const http::Request& sent = http->Last();
  EXPECT_EQ(sent.url, "https://errors.test/api/v1/log");
  EXPECT_EQ(sent.HeaderValue("content-type"), "application/json");
  EXPECT_EQ(sent.HeaderValue("Accept"), "application/json");
  const http::JSONNode report = *http::JSONNode::Parse(sent.body);
  EXPECT_EQ(report.Keys(), (std::vector<std::string>{"message", "apikey", "applicationname", "type", "errordate",
                                                     "trace", "environment", "filename", "method", "lineno", "colno",
                                                     "machinename", "browsername", "platformname", "custom",
                                                     "languageid", "application_data", "session_data"}));
  EXPECT_EQ(report["message"].Value(), "Boom: the disc left the pitch");
  EXPECT_EQ(report["apikey"].Value(), kKey);
  EXPECT_EQ(report["applicationname"].Value(), "discfootball");
  EXPECT_EQ(report["type"].Value(), "Error");
  EXPECT_EQ(report["environment"].Value(), "discfootball-engine 1.0, 1080 x 1920,1080 x 1920");
  EXPECT_EQ(report["filename"].Value(), "");
  EXPECT_EQ(report["colno"].Value(), "");
  EXPECT_EQ(report["machinename"].Value(), "test-machine");
  EXPECT_EQ(report["platformname"].Value(), "discfootball-engine 1.0 on Linux");
  EXPECT_EQ(report["browsername"].Value(), "discfootball-engine 1.0 on Linux");
  EXPECT_EQ(report["custom"].Value(), "");
  EXPECT_EQ(report["languageid"].Value(), "12");
  EXPECT_EQ(report["application_data"].Value(), "");
  EXPECT_EQ(report["session_data"].Value(),
            "B64-" + Base64Encode(SystemInfoDataJson(phone::FakeDeviceInfo().system)));
  EXPECT_EQ(report["errordate"].Value().size(), std::string("2026-12-30T07:19:52+00:00").size());
  for (const auto& value : report.Items()) EXPECT_TRUE(value.IsString());
}

TEST(SystemInfoData, MembersInOrderNumbersAsText) {
  EXPECT_EQ(SystemInfoDataJson(phone::FakeDeviceInfo().system),
            R"({"deviceName":"test-device","deviceType":"Handheld","deviceUniqueIdentifier":"D1",)"
            R"("graphicsDeviceName":"Test GPU","graphicsDeviceType":"Vulkan","graphicsDeviceVendor":"Test Vendor",)"
            R"("graphicsDeviceVersion":"Vulkan 1.1","graphicsMemorySize":"2048","graphicsShaderLevel":"50",)"
            R"("operatingSystem":"Android OS 13 / API-33","processorType":"ARM64 FP ASIMD AES","processorCount":"8",)"
            R"("processorFrequency":"2400","systemMemorySize":"7680"})");
}

TEST_F(ErrlogTest, FilterReportsErrorsExceptionsAndLinesMentioningAnException) {
  struct Case {
    engine::LogType type;
    std::string message;
    const char* reportedAs;  // null: not reported
  };
  const std::vector<Case> cases = {
      {engine::LogType::Error, "plain error", "Error"},
      {engine::LogType::Exception, "thrown", "Exception"},
      {engine::LogType::Warning, "a warning", nullptr},
      {engine::LogType::Warning, "caught an ExCePtIoN while loading", "Error"},
      {engine::LogType::Log, "a plain line", nullptr},
      {engine::LogType::Log, "exception in a plain line", "Error"},
      {engine::LogType::Assert, "an assertion", nullptr},
      {engine::LogType::Error, "", nullptr},
  };
  errlog* reporter = AddReporter();
  for (const Case& c : cases) {
    http->ClearSent();
    reporter->LogCallback(c.message, "at Somewhere()", c.type);
    loop.Frame();
    SCOPED_TRACE(c.message);
    if (!c.reportedAs) {
      EXPECT_TRUE(http->Sent().empty());
      continue;
    }
    ASSERT_EQ(http->Sent().size(), 1u);
    EXPECT_EQ(Reports()[0]["type"].Value(), c.reportedAs);
  }
}

TEST_F(ErrlogTest, TraceComesFromTheCallStackOnlyWhenNoneWasGiven) {
  errlog* reporter = AddReporter();
  reporter->LogCallback("no trace", "", engine::LogType::Exception);
  reporter->LogCallback("with trace", "at Disc.Launch()", engine::LogType::Exception);
  loop.Frame();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["method"].Value(), "LogCallback");
  EXPECT_FALSE(reports[0]["trace"].Value().empty());
  EXPECT_GT(std::stoi(reports[0]["lineno"].Value()), 0);
  EXPECT_EQ(reports[1]["trace"].Value(), "at Disc.Launch()");
  EXPECT_EQ(reports[1]["method"].Value(), loop.runtime.ActiveScene().Name());
  EXPECT_EQ(reports[1]["lineno"].Value(), "");
}

TEST_F(ErrlogTest, DeviceAndSystemFlagsTrimTheReport) {
  AddReporter([](errlog& r) {
    r.deviceInformation = false;
    r.systemInformation = false;
    r.applicationName = "Lumora";
  });
  dflog::Error("boom");
  loop.Frame();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["environment"].Value(), "discfootball-engine");
  EXPECT_EQ(reports[0]["session_data"].Value(), "");
  EXPECT_EQ(reports[0]["applicationname"].Value(), "Lumora");
}

TEST_F(ErrlogTest, OneReportPerErrorEvenWithVerboseLinesAndBothListeners) {
  AddReporter([](errlog& r) {
    r.verboseLogging = true;  // its own "Exception: ..." line is error-level
    r.mapToLogMessageReceivedThreaded = true;
  });
  engine::ReportException("NullReferenceException: no disc", "at Disc.Select()");
  loop.Frames(3);
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_EQ(Reports()[0]["type"].Value(), "Exception");
}

TEST_F(ErrlogTest, ReportsOfAnotherThreadArePostedFromTheMainLoop) {
  AddReporter([](errlog& r) {
    r.mapToLogMessageReceived = false;
    r.mapToLogMessageReceivedThreaded = true;
  });
  std::thread([] { dflog::Error("worker failed"); }).join();
  loop.Frames(2);
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_EQ(Reports()[0]["message"].Value(), "worker failed");
}

TEST_F(ErrlogTest, AnotherThreadsErrorIsReportedOnceWithBothListenersOn) {
  AddReporter([](errlog& r) {
    r.mapToLogMessageReceived = true;
    r.mapToLogMessageReceivedThreaded = true;
  });
  std::thread([] { dflog::Error("worker failed once"); }).join();
  loop.Frames(3);
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_EQ(Reports()[0]["message"].Value(), "worker failed once");
}

TEST_F(ErrlogTest, AStormOfErrorsIsCutToTheRateLimit) {
  errlog* reporter = AddReporter([](errlog& r) { r.maxReportsPerMinute = 5; });
  dflog::Capture capture;
  for (int i = 0; i < 12; ++i) dflog::Error("storm " + std::to_string(i));
  loop.Frame();
  EXPECT_EQ(http->Sent().size(), 5u);
  EXPECT_EQ(reporter->SuppressedReports(), 7);
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "too many errors"));

  loop.Frame(61);  // a new minute
  dflog::Error("after the storm");
  loop.Frame();
  EXPECT_EQ(http->Sent().size(), 6u);
}

TEST_F(ErrlogTest, VerboseLinesNeverCarryTheKey) {
  AddReporter([](errlog& r) { r.verboseLogging = true; });
  dflog::Capture capture;
  dflog::Error("boom");
  loop.Frame();
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_TRUE(capture.Contains("Preparing to POST to https://errors.test/api/v1/log"));
  EXPECT_TRUE(capture.Contains("POST Complete"));
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

TEST_F(ErrlogTest, OverrideAddressReceivesTheReports) {
  AddReporter([](errlog& r) { r.urlOverride = "https://other.test/collect"; });
  dflog::Error("boom");
  loop.Frame();
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_EQ(http->Last().url, "https://other.test/collect");
}

TEST_F(ErrlogTest, SwitchedOffReporterSendsNothing) {
  errlog* off = AddReporter([](errlog& r) { r.logErrors = false; });
  dflog::Error("boom");
  off->LogCallback("boom", "", engine::LogType::Error);
  off->logException(std::runtime_error("thrown"));
  loop.Frame();
  EXPECT_TRUE(http->Sent().empty());
}

TEST_F(ErrlogTest, PassedExceptionIsReportedWithTheSceneAsMethod) {
  errlog* reporter = AddReporter();
  reporter->logException(std::runtime_error("socket closed"), "at Room.Join()");
  loop.Frame();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["message"].Value(), "socket closed");
  EXPECT_EQ(reports[0]["type"].Value(), "Exception");
  EXPECT_EQ(reports[0]["trace"].Value(), "at Room.Join()");
  EXPECT_EQ(reports[0]["method"].Value(), loop.runtime.ActiveScene().Name());
  EXPECT_EQ(reports[0]["lineno"].Value(), "");
}

TEST_F(ErrlogTest, FailedPostIsLoggedAndNotRetried) {
  http->SetDefault(http::FakeReply::Failure(http::RequestState::Error, "connection refused"));
  AddReporter();
  dflog::Capture capture;
  dflog::Error("boom");
  loop.Frames(5);
  EXPECT_EQ(http->Sent().size(), 1u);
  EXPECT_TRUE(capture.Contains("Web Request Error:connection refused"));
}

class ErrlogDataTest : public ErrlogTest {
 protected:
  errlogdata* AddLogger(std::function<void(errlogdata&)> setUp = {}) {
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* logger = loop.runtime.CreateObject("errlogdata")->AddComponent<errlogdata>();
    logger->APIKey = kKey;
    logger->verboseLogging = false;
    if (setUp) setUp(*logger);
    return logger;
  }
  void SetUp() override {
    ErrlogTest::SetUp();
    engine::StoredSettings::Default().SetString(PlayerSettings::kLocalPlayerIdKey, "P7");
  }
  void TearDown() override {
    engine::StoredSettings::Default().DeleteKey(PlayerSettings::kLocalPlayerIdKey);
    ErrlogTest::TearDown();
  }
};

TEST_F(ErrlogDataTest, NameValueRecordCarriesDevicePlayerAndMatch) {
  AddLogger();
  ASSERT_TRUE(errlogdata::errlogdataStatic);
  errlogdata::errlogdataStatic->logNameValuePair("LeftRoom", "");
  loop.Frame();
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_EQ(http->Last().url, "https://errors.test/logdata");
  EXPECT_EQ(http->Last().body, std::string(R"({"apikey":")") + kKey + R"(","name":"LeftRoom","value":"D1|P7|[]|"})");
}

TEST_F(ErrlogDataTest, AKeySetAfterTheComponentWakesStaysOutOfTheVerboseLines) {
  errlogdata* logger = AddLogger([](errlogdata& d) { d.verboseLogging = true; });
  loop.Frame();
  logger->APIKey = "late-data-key-5150";
  dflog::Capture capture;
  logger->logNameValuePair("LeftRoom", "");
  loop.Frame();
  ASSERT_EQ(http->Sent().size(), 1u);
  EXPECT_NE(http->Last().body.find("late-data-key-5150"), std::string::npos) << "the service still gets it";
  EXPECT_TRUE(capture.Contains("Send "));
  EXPECT_FALSE(capture.Contains("late-data-key-5150"));
}

TEST_F(ErrlogDataTest, OverrideReceivesRecordsAndRawJson) {
  AddLogger([](errlogdata& d) { d.urlOverride = "https://data.test/in"; });
  errlogdata::errlogdataStatic->logNameValuePair("BackToApp", "duration: 12s");
  errlogdata::errlogdataStatic->logJSON(R"({"raw":true})");
  loop.Frame();
  ASSERT_EQ(http->Sent().size(), 2u);
  EXPECT_EQ(http->Sent()[0].url, "https://data.test/in");
  EXPECT_EQ(http->Sent()[1].url, "https://data.test/in");
  EXPECT_EQ(http->Sent()[1].body, R"({"raw":true})");
}

TEST(ErrlogLoopback, ReportReachesTheServiceAsSent) {
  fakes::FakeGameServer server;
  server.Route("POST", "/api/v1/log", fakes::ScriptedReply::Json(R"({"ok":true})"));
  engine::FakeLoop loop;
  errlogcommon::SetHost(server.BaseUrl());
  errlogcommon::SetDevice(phone::FakeDeviceInfo());
  auto curl = std::make_shared<http::CurlHttpClient>();
  errlogcommon::SetHttpClient(curl);
  {
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* reporter = loop.runtime.CreateObject("errlog")->AddComponent<errlog>();
    reporter->verboseLogging = false;
  }
  dflog::Error("loopback failure");
  ASSERT_TRUE(fakes::PollUntil([&] { loop.Frame(0.01); }, [&] { return !server.Requests().empty() && curl->InFlight() == 0; }));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("content-type"), "application/json");
  EXPECT_EQ((*http::JSONNode::Parse(requests[0].body))["message"].Value(), "loopback failure");
  errlogcommon::SetHttpClient(nullptr);
}

}  // namespace
