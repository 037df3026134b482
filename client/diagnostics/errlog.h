#pragma once
// The error reporter: listens to the engine's log notification and posts one JSON
// report to the remote error-log service for every error- or exception-level line
// (and any line that mentions an exception), each in a request of its own.
// Its own console lines are never reported, it cannot re-enter itself, and a storm
// of errors is cut to a fixed number of reports per minute.

#include <exception>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/log_notification.h"
#include "platform/phone/config.h"

struct errorPayload;

class errlog : public engine::Component {
 public:
  std::string APIKey;           // from "errorlog.api_key" when left empty
  std::string applicationName;  // empty: the product name
  bool logErrors = true;
  bool verboseLogging = true;
  bool deviceInformation = true;
  bool systemInformation = true;
  std::string urlOverride;
  int timeoutInSeconds = 10;
  bool mapToLogMessageReceived = true;
  bool mapToLogMessageReceivedThreaded = false;
  // Reports allowed per minute; the rest are dropped with one warning per minute.
  int maxReportsPerMinute = 30;

  // The key components take when their own is empty (registered for redaction).
  static void Configure(const phone::Config& config);

  void LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType logType);
  void logException(const std::exception& ex, const std::string& stackTrace = {});
  std::string getSystemInfo() const;
  void SendJson(const std::string& url, const std::string& json);
  void fireTestError();

  // Reports dropped by the rate limit so far.
  int SuppressedReports() const { return suppressed_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  errorPayload BaseReport(const std::string& message, const std::string& type) const;
  std::string ActiveSceneName() const;
  bool TakeReportSlot();
  void Post(const errorPayload& report);
  void Verbose(const std::string& message) const;

  int listener_ = 0;
  int threadedListener_ = 0;
  double windowStart_ = -1;
  int sentInWindow_ = 0;
  int suppressed_ = 0;
  bool warnedInWindow_ = false;
};
