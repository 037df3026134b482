/*
 * Reads the backend's JSON answers without throwing on bad ones: text that is not JSON or lacks
 * the expected shape gives false or nullopt, and ShownAnswer makes such an answer fit for an error
 * line.
 */
#include "app/discfootball-sim/runner_answers.h"

#include <nlohmann/json.hpp>

namespace runner {

using Json = nlohmann::json;

bool RegistrationAccepted(std::string_view body) {
  // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
  const Json doc = Json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const auto status = doc.find("status");
  return status != doc.end() && status->is_boolean() && status->get<bool>();
}

std::optional<std::string> LogInToken(long status, std::string_view body) {
  if (status != 200) return std::nullopt;
  const Json doc = Json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const auto data = doc.find("data");
  if (data == doc.end() || !data->is_object()) return std::nullopt;
  const auto token = data->find("token");
  if (token == data->end() || !token->is_string() || token->get_ref<const std::string&>().empty()) return std::nullopt;
  return token->get<std::string>();
}

std::string ShownAnswer(std::string_view body) {
  constexpr std::size_t kShown = 200;
  std::string out;
  for (char c : body.substr(0, kShown)) out += c >= 0x20 && c < 0x7f ? c : '?';
  // A body of 250 bytes shows its first 200, then "... (250 bytes in all)".
  if (body.size() > kShown) out += "... (" + std::to_string(body.size()) + " bytes in all)";
  return out;
}

}  // namespace runner
