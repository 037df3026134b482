#pragma once
// The log-message notification: every line of the process logger, delivered to
// listeners as (condition, stack trace, type). Main-thread listeners get lines logged
// on other threads through the main-thread queue; threaded listeners get every line at
// once on the thread that logged it. The text is passed unchanged (colour markup kept).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

using LogListener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

int AddLogListener(LogListener listener);
int AddThreadedLogListener(LogListener listener);
void RemoveLogListener(int id);

// Logs a failure of component or routine code (type Exception) with its trace text.
void ReportException(std::string_view message, std::string_view stackTrace = {});

// The stack text of the current call, as far as the platform can tell (may be empty).
std::string CurrentStackTrace();

}  // namespace engine
