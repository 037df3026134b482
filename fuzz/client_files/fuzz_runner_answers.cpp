// Any bytes as the game backend's answer to the match runner's registration and
// log-in: a yes only for a status of true, a token only when it is a text, and
// the error line's excerpt short and printable; nothing throws or crashes.
#include <cstdlib>

#include "app/discfootball-sim/runner_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)runner::RegistrationAccepted(body);
  if (auto token = runner::LogInToken(200, body); token && token->empty()) std::abort();
  if (runner::LogInToken(500, body)) std::abort();
  const std::string shown = runner::ShownAnswer(body);
  if (shown.size() > 240) std::abort();
  for (char c : shown)
    if (c < 0x20 || c >= 0x7f) std::abort();
  return 0;
}
