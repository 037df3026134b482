/*
 * Runs one country lookup and ends it through Finish, whichever of answer, timeout, missing source
 * or destruction comes first. Awake starts the request, Update counts the time, and OnAnswer sets
 * the language. The waiting_ flag ties them together: once it is false, later answers and frames
 * change nothing. Source, overlay and instance_ are shared by all detectors, so the first two must
 * be set before a detector awakes.
 */
#include "client/phone_services/auto_set_language.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/phone_services/lumora_language_manager.h"
#include "client/services/geo_location_answer.h"
#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

constexpr const char* kOverlayId = "detect-country";

std::shared_ptr<GeoLocationSource>& Source() {
  static std::shared_ptr<GeoLocationSource> source;
  return source;
}

std::shared_ptr<LoadingOverlay>& Overlay() {
  static std::shared_ptr<LoadingOverlay> overlay;
  return overlay;
}

}  // namespace

void AutoSetLanguage::SetGeoLocationSource(std::shared_ptr<GeoLocationSource> source) { Source() = std::move(source); }

void AutoSetLanguage::SetLoadingOverlay(std::shared_ptr<LoadingOverlay> overlay) { Overlay() = std::move(overlay); }

void AutoSetLanguage::Awake() {
  // A surplus detector leaves before waiting_ is set, so its OnDestroy does not close the running
  // detector's overlay.
  if (!PlayerSettings::Language().empty() || instance_) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  dflog::Info("Detecting language");
  if (Overlay()) Overlay()->Add("Checking country...", LoadingType::Connection, kOverlayId);
  instance_ = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
  // Set before the request goes out, because OnAnswer drops an answer that arrives while this is
  // false.
  waiting_ = true;
  waited_ = 0;
  if (!Source()) {
    dflog::Warning("AutoSetLanguage: no geolocation source; keeping the default language");
    Finish();
    return;
  }
  // The callback may outlive this component, so it holds a Ref and checks it instead of capturing
  // this.
  engine::Ref<AutoSetLanguage> self(this);
  Source()->Get(_geoLocationApiUrl, [self](std::optional<std::string> body) {
    if (AutoSetLanguage* live = self.Get()) live->OnAnswer(body);
  });
}

void AutoSetLanguage::Update() {
  if (!waiting_) return;
  waited_ += engine::Time::DeltaTime();
  if (waited_ < _timeoutSeconds) return;
  dflog::Warning("AutoSetLanguage: no geolocation answer in time; keeping the default language");
  Finish();
}

void AutoSetLanguage::OnAnswer(const std::optional<std::string>& body) {
  if (!waiting_) return;  // too late: the detection already ended
  if (body) {
    if (const auto country = CountryOfGeoLocationAnswer(*body)) {
      // The comparison is exact: "ke" does not match a listed "KE" and gets index 0.
      const bool swahili =
          std::find(_swahliiCountryCode.begin(), _swahliiCountryCode.end(), *country) != _swahliiCountryCode.end();
      LumoraLanguageManager::ChangeLanguage(swahili ? 1 : 0);
    } else {
      dflog::Warning("AutoSetLanguage: the geolocation answer is not a JSON object; keeping the default language");
    }
  }
  Finish();
}

void AutoSetLanguage::Finish() {
  waiting_ = false;
  if (Overlay()) Overlay()->Remove(kOverlayId);
  dflog::Info("done detecting language");
}

void AutoSetLanguage::OnDestroy() {
  if (waiting_) Finish();
  // A surplus detector must not clear the reference to the one that is running.
  if (instance_.Get() == this) instance_ = nullptr;
}
