#pragma once
// Hands the phone's services and the game server to the interface services that use
// them: the gallery picker of the verification page and the prize pool's sources.

#include "platform/phone/desktop_phone.h"

void InstallUiServices(const phone::PhoneServices& phone);
