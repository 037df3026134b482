#pragma once
// The engine's assertion: a broken expectation of a rule is an error the frame
// catches and logs with the system's name, like any other error in a hook,
// update or signal handler, in every build type.

#include <stdexcept>
#include <string>

namespace sim {

class AssertionError : public std::logic_error {
 public:
  explicit AssertionError(const std::string& what) : std::logic_error("assertion failed: " + what) {}
};

inline void Assert(bool condition, const char* what) {
  if (!condition) throw AssertionError(what);
}

}  // namespace sim
