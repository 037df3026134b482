/*
 * Turns error lines from the engine log, and exceptions handed over directly, into JSON reports
 * and posts them. LogCallback and logException both take a slot from a per-minute budget, fill a
 * report through BaseReport and pass it to Post, which logs a masked copy and starts the web
 * request as a routine. A per-thread flag stops the reporter from reporting what it logs while
 * building. Configure sets the key that instances without one of their own pick up in Awake.
 */
#include "client/diagnostics/errlog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "client/diagnostics/errlog_common.h"
#include "client/diagnostics/error_payload.h"
#include "client/services/base64.h"
#include "client/services/date_time.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// A function-local static is created on first use, so it does not depend on the order in which
// other files' globals are initialised.
std::string& DefaultKey() {
  static std::string key;
  return key;
}

// Set while a report is being built: whatever the reporter logs meanwhile is its own.
thread_local bool tInsideHandler = false;

// Ignores case and matches inside words, so "NullReferenceException" counts. The lambda takes
// unsigned char because tolower is undefined for negative char values.
bool MentionsException(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("exception") != std::string::npos;
}

}  // namespace

void errlog::Configure(const phone::Config& config) {
  DefaultKey() = config.GetOr("errorlog.api_key", "");
  if (!DefaultKey().empty()) dflog::AddSecret(DefaultKey());
}

void errlog::Awake() {
  // A key already set on the component wins over the configured one.
  if (APIKey.empty()) APIKey = DefaultKey();
  if (!APIKey.empty()) dflog::AddSecret(APIKey);
}

void errlog::Verbose(const std::string& message) const {
  if (verboseLogging) errlogcommon::LogToConsole(message, false);
}

void errlog::OnEnable() {
  GetRuntime().DontDestroyOnLoad(&Owner());
  Verbose("Enabling Error Listeners");
  // The switches are read here once: turning logErrors or a mapping on later attaches nothing
  // until the next enable. Turning logErrors off takes effect at once, since LogCallback tests it
  // again.
  if (!logErrors) return;
  engine::Ref<errlog> self(this);
  if (mapToLogMessageReceived) {
    listener_ = engine::AddLogListener([self](const std::string& c, const std::string& s, engine::LogType t) {
      if (errlog* reporter = self.Get()) reporter->LogCallback(c, s, t);
    });
    Verbose("Listening for logMessageReceived");
  }
  if (mapToLogMessageReceivedThreaded) {
    const bool mainListens = mapToLogMessageReceived;
    threadedListener_ =
        engine::AddThreadedLogListener([self, mainListens](const std::string& c, const std::string& s, engine::LogType t) {
          // Every line, a worker thread's included, already reaches the main
          // listener (a worker's through the main queue): one report per error.
          if (mainListens) return;
          if (engine::IsMainThread()) {
            if (errlog* reporter = self.Get()) reporter->LogCallback(c, s, t);
            return;
          }
          // Off the main thread the strings are copied into the task, because the callback's
          // references may be gone by the time it runs. The component reference is resolved only
          // there, on the main thread.
          engine::MainQueue().Post([self, c, s, t] {
            if (errlog* reporter = self.Get()) reporter->LogCallback(c, s, t);
          });
        });
    Verbose("Listening for threaded logMessageReceived");
  }
  Verbose("Error Listeners Enabled");
}

void errlog::OnDisable() {
  Verbose("Disabling Error Listeners");
  if (listener_) engine::RemoveLogListener(listener_);
  if (threadedListener_) engine::RemoveLogListener(threadedListener_);
  // Zero means not listening, so a second disable removes nothing.
  listener_ = threadedListener_ = 0;
  Verbose("Listeners Disabled");
}

void errlog::LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType logType) {
  if (!logErrors || tInsideHandler || errlogcommon::IsOwnLine(condition)) return;
  tInsideHandler = true;
  // Its destructor clears the flag on every way out, early returns and thrown exceptions included;
  // a flag left set would silence this thread's later reports.
  struct Leave {
    ~Leave() { tInsideHandler = false; }
  } leave;

  // The text counts as well as the log type: a warning that reads "IOException: disk full" is
  // reported, though with the type "Error", as only LogType::Exception yields "Exception".
  const bool exceptionLike = logType == engine::LogType::Exception || MentionsException(condition);
  if (exceptionLike && verboseLogging) errlogcommon::LogToConsole("Exception: " + condition + "\n" + stackTrace, true);
  if (condition.empty()) {
    Verbose("Null condition, unable to submit");
    return;
  }
  if (logType != engine::LogType::Error && !exceptionLike) return;
  // Taken after the filters above, so ordinary log lines do not use up the budget.
  if (!TakeReportSlot()) return;

  Verbose("Building Object");
  errorPayload report = BaseReport(condition, logType == engine::LogType::Exception ? "Exception" : "Error");
  if (stackTrace.empty()) {
    // The stack is taken here, so its first frame is this handler's own.
    report.trace = engine::CurrentStackTrace();
    if (report.trace.empty()) report.trace = std::string("errlog.LogCallback (at ") + __FILE__ + ")";
    report.method = "LogCallback";
    report.lineno = std::to_string(__LINE__);
  } else {
    report.trace = stackTrace;
  }
  // Still empty when the caller supplied a trace; the scene's name then stands in for the method.
  if (report.method.empty()) report.method = ActiveSceneName();
  Verbose("EL:" + condition);
  Verbose("EL:" + report.trace);
  Post(report);
}

void errlog::logException(const std::exception& ex, const std::string& stackTrace) {
  if (!logErrors || tInsideHandler) return;
  tInsideHandler = true;
  struct Leave {
    ~Leave() { tInsideHandler = false; }
  } leave;
  Verbose("Start logException");
  // Shares the budget with LogCallback, so a burst from either side can use up the minute for
  // both.
  if (!TakeReportSlot()) return;
  errorPayload report = BaseReport(ex.what(), "Exception");
  report.trace = stackTrace.empty() ? engine::CurrentStackTrace() : stackTrace;
  report.method = ActiveSceneName();
  Post(report);
  Verbose("Finished logException");
}

errorPayload errlog::BaseReport(const std::string& message, const std::string& type) const {
  const phone::DeviceInfo& device = errlogcommon::Device();
  errorPayload report;
  report.message = message;
  report.apikey = APIKey;
  report.applicationname = applicationName.empty() ? device.productName : applicationName;
  report.type = type;
  report.errordate = LocalTimestamp();
  report.environment = device.engineName;
  // With a 1080 by 1920 screen this appends the engine version and then "1080 x 1920,1080 x 1920";
  // the size is written twice.
  if (deviceInformation) {
    const std::string width = std::to_string(device.screenWidth), height = std::to_string(device.screenHeight);
    report.environment += " " + device.engineVersion + ", " + width + " x " + height + "," + width + " x " + height;
  }
  report.machinename = device.machineName;
  report.platformname = device.engineName + " " + device.engineVersion + " on " + device.platformName;
  report.browsername = report.platformname;
  if (systemInformation) report.session_data = getSystemInfo();
  return report;
}

std::string errlog::getSystemInfo() const {
  return "B64-" + Base64Encode(SystemInfoDataJson(errlogcommon::Device().system));
}

std::string errlog::ActiveSceneName() const { return GetRuntime().ActiveScene().Name(); }

bool errlog::TakeReportSlot() {
  const double now = GetRuntime().Time().unscaledTime;
  // A window opens with the first report, not on the clock's minute; a negative start means none
  // has opened yet. With a limit of 10 and a first report at second 5, an eleventh at second 30 is
  // dropped, and one at second 65 opens a new window with a full budget.
  if (windowStart_ < 0 || now - windowStart_ >= 60) {
    windowStart_ = now;
    sentInWindow_ = 0;
    warnedInWindow_ = false;
  }
  if (sentInWindow_ < maxReportsPerMinute) {
    ++sentInWindow_;
    return true;
  }
  ++suppressed_;
  // One warning per window, so a flood of errors does not become a flood of warnings.
  if (!warnedInWindow_) {
    warnedInWindow_ = true;
    dflog::Warning(std::string(errlogcommon::kConsolePrefix) + "too many errors: further reports this minute are dropped");
  }
  return false;
}

void errlog::Post(const errorPayload& report) {
  if (!APIKey.empty()) dflog::AddSecret(APIKey);  // it may have been set after Awake
  Verbose("Nearly there");
  const std::string url = urlOverride.empty() ? errlogcommon::ErrLogURL_logging() : urlOverride;
  // Serialised from the real report, before the copy below has its key masked; this is the text
  // that is sent.
  const std::string json = report.ToJson();
  Verbose("Preparing to Send");
  Verbose("Preparing to POST to " + url);
  // The console copy never carries the key, whether or not it was registered as a secret.
  errorPayload shown = report;
  if (!shown.apikey.empty()) shown.apikey = "***";
  Verbose(shown.ToJson());
  Verbose("Web Request to " + url);
  SendJson(url, json);
}

void errlog::SendJson(const std::string& url, const std::string& json) {
  // The request runs as a routine of this component, so a report made while it is disabled or
  // inactive is dropped, although its slot is already used.
  if (!IsActiveAndEnabled()) return;
  StartRoutine(errlogcommon::PostJson(url, json, timeoutInSeconds, verboseLogging,
                                      {"Actually POST'ing to ", "Web Request Error:"}));
}

void errlog::fireTestError() {
  Verbose("Firing test error");
  // Goes through the engine's exception reporting instead of calling logException, so the
  // listeners are exercised too.
  engine::ReportException("NullReferenceException: Object reference not set to an instance of an object");
}
