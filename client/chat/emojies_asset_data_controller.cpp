#include "client/chat/emojies_asset_data_controller.h"

#include <nlohmann/json.hpp>

namespace Senvara::Projects {

void EmojiesAssetDataController::OnAwake() { defaultZone = Senvara::Asset::DefaultZoneOfSettings(); }

std::optional<std::string> EmojiesAssetDataController::TextOf(const engine::assets::TextAsset& record) {
  const auto json = nlohmann::json::parse(record.text, nullptr, false);
  if (!json.is_object() || !json.contains("text") || !json["text"].is_string()) return std::nullopt;
  std::string text = json["text"].get<std::string>();
  if (text.empty() || text.size() > kMaxText) return std::nullopt;
  return text;
}

std::map<std::string, std::string> EmojiesAssetDataController::Texts(
    const std::map<std::string, engine::assets::TextAsset>& loaded) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, record] : loaded)
    if (auto text = TextOf(record)) texts[key] = *text;
  return texts;
}

}  // namespace Senvara::Projects
