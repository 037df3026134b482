/*
 * Turns loaded emoji records into short display texts and redirects a failed load to the player's
 * theme before leaving it to the base class. Asset_Fail relies on the theme that OnAwake stored.
 */
#include "client/chat/emojies_asset_data_controller.h"

#include <nlohmann/json.hpp>

namespace Senvara::Projects {

void EmojiesAssetDataController::OnAwake() {
  defaultZone = Senvara::Asset::DefaultZoneOfSettings();
  playerTheme_ = LumoraVessaAssetHolderManager::PlayerTheme();
}

void EmojiesAssetDataController::Asset_Fail(const std::string& address, std::shared_ptr<Senvara::Asset::IAssetHolder<std::string>> item) {
  // The label's record, then the player's theme's, then the default zone's: each once.
  const std::string theme = AddressFormula(item->Group(), playerTheme_);
  // With group "Emoji_hi" and theme "Night", a failed label leads to "Emoji_hiNight"; if that
  // fails too, the address equals theme and the base class takes over, so the theme is not
  // requested again.
  if (playerTheme_.empty() || address == theme || address == AddressFormula(item->Group(), defaultZone))
    return AssetHolderReturnValueController::Asset_Fail(address, item);
  downloadTaskList.push_back(LoadOne(theme, playerTheme_, item, true));
}

std::optional<std::string> EmojiesAssetDataController::TextOf(const engine::assets::TextAsset& record) {
  // Malformed JSON gives a discarded value instead of an exception, and the object test below
  // rejects it.
  const auto json = nlohmann::json::parse(record.text, nullptr, false);
  if (!json.is_object() || !json.contains("text") || !json["text"].is_string()) return std::nullopt;
  std::string text = json["text"].get<std::string>();
  // The limit counts bytes, so three four-byte characters already fill it.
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
