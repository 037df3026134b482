/*
 * Keeps the process's log state and sends each accepted line to the console and the sinks. Write
 * checks the threshold, then under the lock redacts the line and copies the sinks, and calls them
 * after letting the lock go. The threshold is an atomic apart from the other state, so a dropped
 * line costs no lock. Capture is a sink with its own mutex that stores lines for as long as it
 * lives.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

namespace dflog {
namespace {

// Everything here is read and changed under `mutex`. Ids count up from 1 and are not reused, and
// the map runs the sinks in the order they were added.
struct State {
  std::mutex mutex;
  std::map<int, Sink> sinks;
  std::vector<std::string> secrets;
  int nextId = 1;
  bool console = true;
};

// Built on first use, so code that logs while other statics are being set up finds it ready.
State& GetState() {
  static State state;
  return state;
}

std::atomic<int> gThreshold{static_cast<int>(Level::Info)};

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

void SetThreshold(Level level) { gThreshold = static_cast<int>(level); }
Level Threshold() { return static_cast<Level>(gThreshold.load()); }

int AddSink(Sink sink) {
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

// An id that is not there, or was removed before, changes nothing.
void RemoveSink(int id) {
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void SetConsoleEnabled(bool on) {
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

void AddSecret(std::string secret) {
  if (secret.size() < 4) return;  // too short to redact without mangling ordinary text
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  // A secret registered again is not stored twice, so callers may add the same one on every read.
  if (std::find(s.secrets.begin(), s.secrets.end(), secret) == s.secrets.end())
    s.secrets.push_back(std::move(secret));
}

void ClearSecrets() {
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  s.secrets.clear();
}

// The caller holds the state's mutex, which is not recursive, so this must not lock it. The search
// goes on behind the three stars: with the secret "abcd1234", "key=abcd1234;" becomes "key=***;"
// and the search resumes at 7, the semicolon.
static std::string RedactLocked(const std::vector<std::string>& secrets, std::string_view line) {
  std::string out(line);
  for (const auto& secret : secrets) {
    for (size_t pos = out.find(secret); pos != std::string::npos; pos = out.find(secret, pos + 3))
      out.replace(pos, secret.size(), "***");
  }
  return out;
}

std::string Redact(std::string_view line) {
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  return RedactLocked(s.secrets, line);
}

void Write(Level level, std::string_view line) {
  if (static_cast<int>(level) < gThreshold.load()) return;
  auto& s = GetState();
  std::vector<Sink> sinks;
  std::string text;
  bool console;
  {
    std::lock_guard lock(s.mutex);
    text = RedactLocked(s.secrets, line);
    console = s.console;
    // Sinks are copied so that they run without the lock; one that logs, or adds or removes a
    // sink, would otherwise block on it.
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  if (console) {
    // A string_view need not end in a zero, so its length is passed along.
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(LevelName(level).size()),
                 LevelName(level).data(), text.c_str());
  }
  for (auto& sink : sinks) sink(level, text);
}

// The old threshold is read before the body lowers it. The sink holds `this`, so the object has to
// stay where it is.
Capture::Capture() : oldThreshold_(Threshold()) {
  SetThreshold(Level::Debug);
  id_ = AddSink([this](Level level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

// Puts back the threshold found at the start, so nested captures must end in reverse order.
Capture::~Capture() {
  RemoveSink(id_);
  SetThreshold(oldThreshold_);
}

std::vector<Capture::Line> Capture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Capture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

// Level and fragment must match in one and the same line.
bool Capture::Contains(Level level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

void Capture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace dflog
