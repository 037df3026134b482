/*
 * Sends mail over SMTP from one worker thread, so callers do not wait for the network. Send queues
 * a job, Work takes jobs in order and passes each to Submit, and the result returns through the
 * poster. mutex_ guards the queue and the stop flag, and wake_ tells the worker that either has
 * changed. Submit builds a new libcurl session for each message.
 */
#include "platform/phone/smtp_mail_sender.h"

#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/http/curl_library.h"
#include "platform/log/log.h"

namespace phone {
namespace {

constexpr const char* kNotConfigured = "not configured";

// Only called once a mail session exists, so the library is open.
const http::CurlLibrary& C() { return *http::Curl(); }

// A CR or LF in a field would end its header line and let the rest of the text become headers of
// its own.
bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form, because this runs on the worker thread and localtime uses a shared buffer.
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S %z", &local);
  return text;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { C().easy_cleanup(curl); }
  void operator()(curl_mime* mime) const { C().mime_free(mime); }
  void operator()(curl_slist* list) const { C().slist_free_all(list); }
};
template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// Appending to a non-empty list returns the same head pointer, so ownership is released before
// reset; otherwise reset would free the list it is about to hold. On failure libcurl returns null
// and the old list stays owned.
void Append(CurlPtr<curl_slist>& list, const std::string& line) {
  curl_slist* grown = C().slist_append(list.get(), line.c_str());
  if (grown) {
    list.release();
    list.reset(grown);
  }
}

MailResult Failed(std::string error) { return {MailStatus::Failed, std::move(error)}; }

}  // namespace

MailSettings MailSettings::FromConfig(const Config& config) {
  MailSettings s;
  s.host = config.GetOr("mail.host", "");
  s.port = config.GetInt("mail.port", s.port);
  s.from = config.GetOr("mail.from", "");
  // Falls back to the sender address, so mail.from has to be read first.
  s.user = config.GetOr("mail.user", s.from);
  s.password = config.GetOr("mail.password", "");
  s.to = config.GetOr("mail.to", "");
  s.requireStartTls = config.GetBool("mail.require_starttls", s.requireStartTls);
  s.caFile = config.GetOr("mail.ca_file", "");
  s.timeoutSeconds = config.GetInt("mail.timeout_seconds", s.timeoutSeconds);
  return s;
}

// Each text field that sending needs must be filled and the port must lie in 1 to 65535. caFile is
// optional and not checked.
bool MailSettings::Configured() const {
  return !host.empty() && !user.empty() && !password.empty() && !from.empty() && !to.empty() && port > 0 &&
         port < 65536;
}

SmtpMailSender::SmtpMailSender(MailSettings settings, Poster toMainLoop)
    : settings_(std::move(settings)), post_(std::move(toMainLoop)) {
  dflog::AddSecret(settings_.password);
  // Started in the body, when every member the worker uses has been constructed.
  worker_ = std::thread([this] { Work(); });
}

SmtpMailSender::~SmtpMailSender() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for a message already being submitted, which can take until its timeout.
  worker_.join();
}

void SmtpMailSender::Send(MailMessage message, MailDone done) {
  if (!Configured()) {
    dflog::Info("mail not sent: the mail account is not configured");
    // Posted like any other result, so `done` is not called from inside Send.
    post_([done = std::move(done)] { done({MailStatus::NotConfigured, kNotConfigured}); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(message), std::move(done)});
  }
  wake_.notify_all();
}

void SmtpMailSender::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue, so stopping wins even when jobs are waiting.
      if (stopping_) return;  // unsent messages are dropped; their callers keep what they would have sent
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so Send can add jobs during a slow transfer.
    MailResult result = Submit(job.message);
    if (!result.Sent()) dflog::Warning("mail not sent: " + result.error);
    post_([done = std::move(job.done), result = std::move(result)]() mutable { done(std::move(result)); });
  }
}

MailResult SmtpMailSender::Submit(const MailMessage& message) const {
  if (HasLineBreak(message.from) || HasLineBreak(message.to) || HasLineBreak(message.subject))
    return Failed("line break in a mail header");
  if (message.from.empty() || message.to.empty()) return Failed("mail without sender or recipient");
  // Checked before a session is opened, so a missing file is reported by its path. The error_code
  // overload reports failure without throwing.
  for (const auto& path : message.attachmentPaths) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Failed("attachment not found: " + path);
  }

  std::string unavailable;
  if (!http::Curl(&unavailable)) return Failed(unavailable);
  CurlPtr<CURL> curl(C().easy_init());
  if (!curl) return Failed("cannot create a mail session");
  CURL* c = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  const std::string url = "smtp://" + settings_.host + ":" + std::to_string(settings_.port);
  const std::string mailFrom = "<" + message.from + ">";
  C().easy_setopt(c, CURLOPT_URL, url.c_str());
  C().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
  // CURLUSESSL_ALL fails the transfer when the server offers no TLS; CURLUSESSL_TRY goes on
  // without it.
  C().easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(settings_.requireStartTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  C().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  C().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) C().easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.c_str());
  C().easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
  C().easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
  C().easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
  C().easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(settings_.timeoutSeconds));
  // Keeps libcurl from using signals for timeouts, which does not suit a program with several
  // threads.
  C().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  C().easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

  // libcurl does not copy these lists, so recipients and headers must stay alive until
  // easy_perform returns.
  CurlPtr<curl_slist> recipients;
  Append(recipients, "<" + message.to + ">");
  C().easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  CurlPtr<curl_slist> headers;
  Append(headers, DateHeader());
  Append(headers, "From: <" + message.from + ">");
  Append(headers, "To: <" + message.to + ">");
  Append(headers, "Subject: " + message.subject);
  C().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  CurlPtr<curl_mime> mime(C().mime_init(c));
  curl_mimepart* text = C().mime_addpart(mime.get());
  // Copies the body into the part; the explicit size keeps any zero bytes.
  C().mime_data(text, message.body.data(), message.body.size());
  C().mime_type(text, "text/plain; charset=utf-8");
  C().mime_encoder(text, "quoted-printable");
  for (const auto& path : message.attachmentPaths) {
    curl_mimepart* file = C().mime_addpart(mime.get());
    // The file is read during the transfer, not here, so it must still exist then.
    C().mime_filedata(file, path.c_str());
    C().mime_type(file, "application/octet-stream");
    C().mime_encoder(file, "base64");
  }
  C().easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  const CURLcode code = C().easy_perform(c);
  if (code != CURLE_OK)
    return Failed(std::string(C().easy_strerror(code)) + (errorText[0] ? std::string(": ") + errorText : ""));
  return {MailStatus::Sent, ""};
}

}  // namespace phone
