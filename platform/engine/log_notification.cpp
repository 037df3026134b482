/*
 * Passes each line of the process logger on to two sets of listeners. Adding a listener hooks
 * OnLine into the logger if that has not been done; OnLine then calls the threaded listeners on
 * the logging thread, and runs the main-thread ones directly or posts them to the main queue. One
 * mutex guards both sets, but it is released before listeners run, so a listener may add or remove
 * others.
 */
#include "platform/engine/log_notification.h"

#include <cstdio>
#include <exception>
#include <map>
#include <utility>
#include <mutex>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/log/log.h"

namespace engine {
namespace {

struct Listeners {
  std::mutex mutex;
  std::map<int, LogListener> mainThread;
  std::map<int, LogListener> threaded;
  int nextId = 1;
  int sinkId = 0;
};

Listeners& State() {
  static Listeners s;
  return s;
}

// These carry the type and trace from ReportException to OnLine, since a sink receives just a
// level and a line. Being per thread, they cannot mark a line logged elsewhere.
thread_local bool tNextIsException = false;
thread_local std::string tNextTrace;

LogType TypeOf(dflog::Level level) {
  switch (level) {
    case dflog::Level::Error: return LogType::Error;
    case dflog::Level::Warning: return LogType::Warning;
    default: return LogType::Log;
  }
}

// Ids only rise, so map order is the order of registration.
std::vector<LogListener> Copy(const std::map<int, LogListener>& from) {
  std::vector<LogListener> out;
  for (auto& [id, l] : from) out.push_back(l);
  return out;
}

// A listener that logs is told of its own line too; deep nesting means it loops.
constexpr int kMaxNesting = 8;
thread_local int tNesting = 0;

void Deliver(const std::vector<LogListener>& listeners, const std::string& text, const std::string& trace,
             LogType type) {
  // Counted per thread: eight nested deliveries run and a ninth is dropped silently.
  if (tNesting >= kMaxNesting) return;
  ++tNesting;
  for (auto& l : listeners) {
    // Catching here lets the remaining listeners have the line and the nesting count come back
    // down.
    try {
      l(text, trace, type);
    } catch (const std::exception& e) {
      // Logging it would come straight back here.
      std::fprintf(stderr, "log listener failed: %s\n", e.what());
    }
  }
  --tNesting;
}

void OnLine(dflog::Level level, std::string_view line) {
  const LogType type = tNextIsException ? LogType::Exception : TypeOf(level);
  // Trace and flag are taken and reset before any listener runs, so a line that a listener logs is
  // not taken for an exception too.
  const std::string trace = std::exchange(tNextTrace, {});
  tNextIsException = false;
  std::vector<LogListener> main, threaded;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    main = Copy(s.mainThread);
    threaded = Copy(s.threaded);
  }
  const std::string text(line);
  Deliver(threaded, text, trace, type);
  if (main.empty()) return;
  if (IsMainThread()) {
    Deliver(main, text, trace, type);
  } else {
    MainQueue().Post([text, trace, type] {
      // The list is read again when the job runs: a listener removed in the meantime is not
      // called, and one added since is.
      std::vector<LogListener> now;
      {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        now = Copy(s.mainThread);
      }
      Deliver(now, text, trace, type);
    });
  }
}

int Add(bool threaded, LogListener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // One sink serves both sets, and ids come from one counter, so RemoveLogListener can erase from
  // both maps without knowing the kind.
  if (s.sinkId == 0) s.sinkId = dflog::AddSink(OnLine);
  const int id = s.nextId++;
  (threaded ? s.threaded : s.mainThread).emplace(id, std::move(listener));
  return id;
}

}  // namespace

int AddLogListener(LogListener listener) { return Add(false, std::move(listener)); }
int AddThreadedLogListener(LogListener listener) { return Add(true, std::move(listener)); }

// A delivery already under way works on its own copy and may still call the removed listener.
void RemoveLogListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread.erase(id);
  s.threaded.erase(id);
}

void ReportException(std::string_view message, std::string_view stackTrace) {
  tNextIsException = true;
  tNextTrace = std::string(stackTrace);
  dflog::Error(message);
  // Needed when OnLine did not run, as before the first listener is added; otherwise the thread's
  // next line would be marked as an exception.
  tNextIsException = false;
  tNextTrace.clear();
}

std::string CurrentStackTrace() { return {}; }

}  // namespace engine
