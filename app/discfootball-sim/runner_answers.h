#pragma once
// What the match runner reads of the game backend's answers when it gets a
// throwaway player: the registration's yes, the log-in's token, and the short,
// printable beginning of an answer that is neither (for its one error line).

#include <optional>
#include <string>
#include <string_view>

namespace runner {

// True only for a JSON object whose "status" is true ("ok", 1 or none is no).
bool RegistrationAccepted(std::string_view body);
// The session token of a log-in answer (status 200, "data" with a text "token").
std::optional<std::string> LogInToken(long status, std::string_view body);
// At most 200 bytes of an answer, what is not printable shown as '?', a longer
// one marked with its whole length.
std::string ShownAnswer(std::string_view body);

}  // namespace runner
