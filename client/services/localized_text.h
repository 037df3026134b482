#pragma once
// The localisation package the client reads its texts from, shared by the
// language manager (which switches its language) and the menus (which only look
// texts up). Until one is installed, the data of content/localisation is loaded
// on first use.

#include <memory>
#include <string>
#include <string_view>

#include "platform/phone/localization.h"

namespace localized_text {

void InstallPackage(std::shared_ptr<phone::Localization> package);
phone::Localization& Package();

}  // namespace localized_text

// The localised text of a key in the current language.
std::string Localize(std::string_view key);
// The same with its "#1" filled in.
std::string Localize(std::string_view key, std::string_view filler);
