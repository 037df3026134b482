#pragma once
// Keeps the console messages of this run, writes them to "data/savelog.txt" of the
// app's data folder whenever the app is paused or loses focus, and at the next start
// mails the saved file in the background. The file is deleted only once the mail
// went out; without a mail account, or when sending fails, it is kept (and its
// entries go on into the next save) so no run's log is lost.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/log_notification.h"
#include "platform/engine/ref.h"
#include "platform/phone/config.h"
#include "platform/phone/mail.h"

struct Logs {
  std::string condition;
  std::string stackTrace;
  int type = 3;
  std::string dateTime;  // local time, "yyyy-MM-ddTHH:mm:ss+hh:mm"
  template <typename V> void Visit(V& v) {
    v("condition", condition); v("stackTrace", stackTrace); v("type", type); v("dateTime", dateTime);
  }
};

struct LogInfo {
  std::vector<Logs> logInfoList;
  template <typename V> void Visit(V& v) { v("logInfoList", logInfoList); }
};

class LogSaverAndSender : public engine::Component {
 public:
  static constexpr const char* kFileName = "savelog";
  // The newest entries kept in memory and in the file; older ones are dropped.
  static constexpr std::size_t kMaxEntries = 5000;

  bool enableSave = true;
  bool enableMailing = true;
  std::string yourEmail;  // sender; "mail.from" when left empty (the password stays with the mail account)
  std::string toEmail;    // recipient; "mail.to" when left empty

  static inline engine::Ref<LogSaverAndSender> _instance;

  static void Configure(const phone::Config& config);
  static void SetMailSender(std::shared_ptr<phone::MailSender> sender);

  static void LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  // Indented ASCII JSON of this run's entries (other characters as \u escapes).
  static std::string GetLogsJSON();
  static void ClearSavedLogs();
  static const LogInfo& CurrentLogs();
  static void ResetLogs();  // back to the start of the process (tests)

  void mailLog();
  void sendMail(const std::string& fromEmail, const std::string& toEmail, const std::string& eMailSubject,
                const std::string& eMailBody, const std::string& attachmentPath, phone::MailDone done);
  // Writes the kept entries to the file now.
  void Save();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void OnMailResult(const phone::MailResult& result);

  int listener_ = 0;
  std::vector<Logs> unsent_;  // entries of an earlier run whose mail has not gone out
  bool mailing_ = false;
  bool savedWhileMailing_ = false;
};
