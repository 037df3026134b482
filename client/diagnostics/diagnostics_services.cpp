/*
 * Passes one config to the four diagnostics parts, plus the device record and mail sender; run it
 * before an errlog wakes, because Awake copies the default key.
 */
#include "client/diagnostics/diagnostics_services.h"

#include "client/diagnostics/errlog.h"
#include "client/diagnostics/errlog_common.h"
#include "client/diagnostics/errlog_data.h"
#include "client/diagnostics/log_saver_and_sender.h"

void InstallDiagnostics(const phone::Config& config, const phone::PhoneServices& phone) {
  errlogcommon::Configure(config);
  errlogcommon::SetDevice(phone.device);
  errlog::Configure(config);
  errlogdata::Configure(config);
  LogSaverAndSender::Configure(config);
  LogSaverAndSender::SetMailSender(phone.mail);
}
