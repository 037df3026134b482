/*
 * Looks texts up in one process-wide localisation package. Localize goes through Package(), which
 * returns the installed package or loads one from the content directory on first use.
 * InstallPackage can replace it at any time, and later lookups then read the new one.
 */
#include "client/services/localized_text.h"

#include <cstdlib>

#include "platform/log/log.h"

namespace {

std::shared_ptr<phone::Localization>& Installed() {
  static std::shared_ptr<phone::Localization> package;
  return package;
}

std::string ContentLocalisationDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  // An unset and an empty DF_CONTENT_DIR both fall back to "content", relative to the working
  // directory.
  return std::string(dir && *dir ? dir : "content") + "/localisation";
}

}  // namespace

namespace localized_text {

void InstallPackage(std::shared_ptr<phone::Localization> package) { Installed() = std::move(package); }

phone::Localization& Package() {
  auto& package = Installed();
  if (!package) {
    std::string error;
    auto data = phone::LoadLocalization(ContentLocalisationDir(), &error);
    // A failed load still leaves an empty package in the slot, so later lookups do not try to load
    // again.
    if (!data) dflog::Error("LumoraLanguageManager: localisation data not loaded: " + error);
    package = std::make_shared<phone::Localization>(data ? std::move(*data) : phone::LocalizationData{});
  }
  return *package;
}

}  // namespace localized_text

std::string Localize(std::string_view key) { return localized_text::Package().Text(key); }

std::string Localize(std::string_view key, std::string_view filler) {
  std::string text = Localize(key);
  // Only the first "#1" is replaced; a text without one comes back unchanged and the filler is
  // dropped.
  if (const size_t at = text.find("#1"); at != std::string::npos) text.replace(at, 2, filler);
  return text;
}
