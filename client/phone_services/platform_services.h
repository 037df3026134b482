#pragma once
// Hands the platform's phone services to the client services that use them:
// the localisation package, the web view and the screen it covers, the link opener,
// the push service, local notifications and permissions.

#include "platform/phone/desktop_phone.h"

void InstallPlatformServices(const phone::PhoneServices& phone);
