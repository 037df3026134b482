#pragma once
// The emojis of the current label: one record per emoji key, at the key's group
// followed by the label ("Emoji_hiNight"). A label that has no record of a key (a
// match's stadium, say) takes the player's theme's, and a theme without one the
// default zone's; a key none has is no emoji here. A record is {"text": "HI!"},
// what the key shows on the button and on the pitch.

#include <map>
#include <optional>
#include <string>

#include "client/assets/asset_holder_core.h"
#include "platform/engine/assets/asset_operation.h"

namespace Senvara::Projects {

class EmojiesAssetDataController
    : public Senvara::Asset::AssetHolderReturnValueController<std::string, engine::assets::TextAsset> {
 public:
  static constexpr size_t kMaxText = 12;

  std::string Identity() const override { return Senvara::Projects::AssetHolderIdentifier::EmojiesData; }
  // The keys in order of the map, each with what it shows; a record that is not one
  // of a short text is left out.
  static std::map<std::string, std::string> Texts(const std::map<std::string, engine::assets::TextAsset>& loaded);
  static std::optional<std::string> TextOf(const engine::assets::TextAsset& record);

 protected:
  void OnAwake() override;
  std::string AddressFormula(const std::string& holderGroup, const std::string& label) const override {
    return holderGroup + label;
  }
  void Asset_Completed(const std::string& key, const engine::assets::TextAsset& obj, const std::string&) override {
    AddResultValue(key, obj);
  }
  void Asset_Fail(const std::string& address, std::shared_ptr<Senvara::Asset::IAssetHolder<std::string>> item) override;

 private:
  std::string playerTheme_;
};

}  // namespace Senvara::Projects
