#pragma once
// On the very first start (no stored language), picks the language from the
// country of the device's public IP address: Swahili for the listed countries,
// the default language otherwise. The "detect-country" overlay is removed however
// the answer goes: none, not JSON, or none in time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/phone_services/geo_location_source.h"
#include "client/phone_services/loading_overlay.h"
#include "platform/engine/component.h"

class AutoSetLanguage : public engine::Component {
 public:
  std::string _geoLocationApiUrl;
  std::vector<std::string> _swahliiCountryCode;
  double _timeoutSeconds = 15;  // of game time; then the overlay closes and a late answer is ignored

  static AutoSetLanguage* Instance() { return instance_.Get(); }
  static void SetGeoLocationSource(std::shared_ptr<GeoLocationSource> source);
  static void SetLoadingOverlay(std::shared_ptr<LoadingOverlay> overlay);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAnswer(const std::optional<std::string>& body);
  void Finish();

  bool waiting_ = false;
  double waited_ = 0;
  static inline engine::Ref<AutoSetLanguage> instance_;
};
