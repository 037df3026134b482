#pragma once
// The one logger of the process: levels, pluggable sinks, and a capture sink for
// tests. Every layer logs through it; secrets are redacted before a line leaves.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dflog {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LevelName(Level level);

using Sink = std::function<void(Level, std::string_view)>;

// Lines below the threshold are dropped before they reach any sink.
void SetThreshold(Level level);
Level Threshold();

// Adds a sink; returns its id for RemoveSink. The console sink is installed by default.
int AddSink(Sink sink);
void RemoveSink(int id);
void SetConsoleEnabled(bool on);

// Values registered here are replaced by "***" in every line (tokens, passwords, keys).
void AddSecret(std::string secret);
void ClearSecrets();
std::string Redact(std::string_view line);

void Write(Level level, std::string_view line);
inline void Debug(std::string_view line) { Write(Level::Debug, line); }
inline void Info(std::string_view line) { Write(Level::Info, line); }
inline void Warning(std::string_view line) { Write(Level::Warning, line); }
inline void Error(std::string_view line) { Write(Level::Error, line); }

// Collects lines while alive (for tests); also lowers the threshold to Debug.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  struct Line {
    Level level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(Level level, std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int id_;
  Level oldThreshold_;
};

}  // namespace dflog
