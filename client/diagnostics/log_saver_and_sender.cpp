#include "client/diagnostics/log_saver_and_sender.h"

#include <filesystem>
#include <utility>

#include "client/api/data_saver.h"
#include "client/services/date_time.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

struct Defaults {
  std::string from, to;
  std::shared_ptr<phone::MailSender> sender;
};

Defaults& Shared() {
  static Defaults defaults;
  return defaults;
}

LogInfo& RunLogs() {
  static LogInfo logs;
  return logs;
}

void KeepNewest(std::vector<Logs>& list, std::size_t limit) {
  if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

// ASCII, with every other character escaped, so nothing of a message is lost.
std::string AsciiJson(const LogInfo& info) {
  return WriteRecord(info).Raw().dump(4, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void LogSaverAndSender::Configure(const phone::Config& config) {
  Shared().from = config.GetOr("mail.from", config.GetOr("mail.user", ""));
  Shared().to = config.GetOr("mail.to", "");
}

void LogSaverAndSender::SetMailSender(std::shared_ptr<phone::MailSender> sender) { Shared().sender = std::move(sender); }

void LogSaverAndSender::LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  auto& list = RunLogs().logInfoList;
  list.push_back({condition, stackTrace, static_cast<int>(type), LocalTimestamp()});
  // Trim in batches so a long run does not shift the list on every line.
  if (list.size() > kMaxEntries + kMaxEntries / 10) KeepNewest(list, kMaxEntries);
}

std::string LogSaverAndSender::GetLogsJSON() { return AsciiJson(RunLogs()); }

void LogSaverAndSender::ClearSavedLogs() { DataSaver::deleteData(kFileName); }

const LogInfo& LogSaverAndSender::CurrentLogs() { return RunLogs(); }

void LogSaverAndSender::ResetLogs() { RunLogs() = LogInfo{}; }

void LogSaverAndSender::Awake() {
  if (_instance && _instance.Get() != this) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  _instance = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
  if (yourEmail.empty()) yourEmail = Shared().from;
  if (toEmail.empty()) toEmail = Shared().to;
}

void LogSaverAndSender::OnEnable() {
  if (_instance.Get() != this) return;
  if (enableMailing) mailLog();
  listener_ = engine::AddLogListener(&LogSaverAndSender::LogCallback);
}

void LogSaverAndSender::OnDisable() {
  if (listener_) engine::RemoveLogListener(listener_);
  listener_ = 0;
}

void LogSaverAndSender::OnApplicationPause(bool paused) {
  if (paused && enableSave) Save();
}

void LogSaverAndSender::OnApplicationFocus(bool focused) {
  if (!focused && enableSave) Save();
}

void LogSaverAndSender::Save() {
  LogInfo info;
  info.logInfoList = unsent_;
  const auto& run = RunLogs().logInfoList;
  info.logInfoList.insert(info.logInfoList.end(), run.begin(), run.end());
  KeepNewest(info.logInfoList, kMaxEntries);
  DataSaver::SaveText(AsciiJson(info), kFileName);
  if (mailing_) savedWhileMailing_ = true;
}

void LogSaverAndSender::mailLog() {
  if (mailing_) return;
  // No file is the usual start: nothing to send and nothing to say.
  if (!std::filesystem::exists(DataSaver::PathOf(kFileName))) return;
  const auto saved = DataSaver::loadData<LogInfo>(kFileName);
  if (!saved || saved->logInfoList.empty()) return;
  dflog::Info("Found log to send!");
  unsent_ = saved->logInfoList;
  const auto& sender = Shared().sender;
  if (!sender || !sender->Configured()) {
    dflog::Info("No mail account is configured: the saved log is kept");
    return;
  }
  mailing_ = true;
  savedWhileMailing_ = false;
  engine::Ref<LogSaverAndSender> self(this);
  sendMail(yourEmail, toEmail, "Log: " + LocalTimestamp(), AsciiJson(*saved), DataSaver::PathOf(kFileName),
           [self](phone::MailResult result) {
             if (LogSaverAndSender* saver = self.Get()) saver->OnMailResult(result);
           });
}

void LogSaverAndSender::OnMailResult(const phone::MailResult& result) {
  mailing_ = false;
  if (!result.Sent()) {
    dflog::Warning("The saved log could not be mailed (" + result.error + "): it is kept for the next start");
    return;
  }
  unsent_.clear();
  // A save since the mail left holds this run's entries too: keep those, drop the sent ones.
  if (savedWhileMailing_) Save();
  else DataSaver::deleteData(kFileName);
}

void LogSaverAndSender::sendMail(const std::string& fromEmail, const std::string& to, const std::string& eMailSubject,
                                 const std::string& eMailBody, const std::string& attachmentPath, phone::MailDone done) {
  const auto& sender = Shared().sender;
  if (!sender) {
    if (done) done({phone::MailStatus::NotConfigured, "no mail sender"});
    return;
  }
  phone::MailMessage message;
  message.from = fromEmail.empty() ? sender->SenderAddress() : fromEmail;
  message.to = to;
  message.subject = eMailSubject;
  message.body = eMailBody;
  if (!attachmentPath.empty()) message.attachmentPaths.push_back(attachmentPath);
  sender->Send(std::move(message), std::move(done));
}
