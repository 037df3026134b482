#pragma once
// Starts a helper program detached from this process, from an argument vector:
// no shell sees the arguments, so a link text cannot become a command.

#include <optional>
#include <string>
#include <vector>

namespace phone {

// argv[0] is looked up on PATH. Returns an error text when the program could not
// be started; the program's own exit status is not awaited.
std::optional<std::string> LaunchDetached(const std::vector<std::string>& argv);

}  // namespace phone
