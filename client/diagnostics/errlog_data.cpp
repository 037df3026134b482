#include "client/diagnostics/errlog_data.h"

#include "client/diagnostics/errlog_common.h"
#include "client/diagnostics/error_payload.h"
#include "client/match/game_manager.h"
#include "client/services/player_settings.h"
#include "platform/log/log.h"

namespace {

std::string& DefaultKey() {
  static std::string key;
  return key;
}

}  // namespace

void errlogdata::Configure(const phone::Config& config) {
  DefaultKey() = config.GetOr("errorlog.data_api_key", config.GetOr("errorlog.api_key", ""));
  if (!DefaultKey().empty()) dflog::AddSecret(DefaultKey());
}

void errlogdata::Awake() {
  if (APIKey.empty()) APIKey = DefaultKey();
  if (!APIKey.empty()) dflog::AddSecret(APIKey);
  errlogdataStatic = this;
}

std::string errlogdata::DecoratedValue(const std::string& value) {
  std::string matchId;
  if (GameManager* manager = GameManager::Existing()) matchId = manager->recentMatch.matchId;
  return errlogcommon::Device().system.deviceUniqueIdentifier + "|" + PlayerSettings::LocalPlayerID() + "|[" + matchId +
         "]|" + value;
}

std::string errlogdata::Address() const {
  return urlOverride.empty() ? errlogcommon::ErrLogURL_structured_data() : urlOverride;
}

void errlogdata::logNameValuePair(const std::string& name, const std::string& value) {
  SendJson(Address(), nvp{APIKey, name, DecoratedValue(value)}.ToJson());
}

void errlogdata::logJSON(const std::string& json) { SendJson(Address(), json); }

void errlogdata::SendJson(const std::string& url, const std::string& json) {
  if (verboseLogging) {
    // The key may have been set after Awake: register it now, before any line.
    if (!APIKey.empty()) dflog::AddSecret(APIKey);
    errlogcommon::LogToConsole("Preparing to Posting to " + url, false);
    errlogcommon::LogToConsole("Send " + url, false);
    errlogcommon::LogToConsole(json, false);
  }
  if (!IsActiveAndEnabled()) return;
  StartRoutine(errlogcommon::PostJson(url, json, timeoutInSeconds, verboseLogging, {"Actually Posting to ", ""}));
}
