#pragma once
// Hands the settings and the phone's services to the error reporter, the data logger
// and the log saver: the service host and keys, the device record, the mail account.

#include "platform/phone/config.h"
#include "platform/phone/desktop_phone.h"

void InstallDiagnostics(const phone::Config& config, const phone::PhoneServices& phone);
