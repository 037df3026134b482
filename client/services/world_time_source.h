#pragma once
// Where the world time comes from: a GET of a URL whose answer body is handed back on
// the main loop (nothing when there was no answer). The HTTP client provides the real
// one; tests script a fake.

#include <functional>
#include <optional>
#include <string>

class WorldTimeSource {
 public:
  using Done = std::function<void(std::optional<std::string> body)>;
  virtual ~WorldTimeSource() = default;
  virtual void Get(const std::string& url, Done done) = 0;
};

// Answers nothing: the clock simply keeps its last value.
class NoWorldTimeSource final : public WorldTimeSource {
 public:
  void Get(const std::string&, Done) override {}
};
