/*
 * Routes push tokens and messages to the registered handlers, and implements a desktop client and
 * a scripted one on top of that. Results and events go through Post, so a caller gets its answer
 * when the posted task runs, not when the method returns. The handlers sit in a shared block with
 * its own mutex, while each derived client guards its own state with mutex_.
 */
#include "platform/phone/push_client.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace phone {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

bool IsTopicPath(std::string_view topic) {
  constexpr std::string_view kPrefix = "/topics/";
  // The 900 limit counts the 8-character prefix, so a name has at most 892 characters. A bare
  // "/topics/" is refused because its name is empty.
  if (topic.substr(0, kPrefix.size()) != kPrefix || topic.size() == kPrefix.size() || topic.size() > 900) return false;
  const std::string_view name = topic.substr(kPrefix.size());
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%';
  });
}

std::string TopicPath(std::string_view name) { return "/topics/" + std::string(name); }

void PushClient::Subscribe(std::string topic) {
  if (!IsTopicPath(topic)) {
    dflog::Warning("push subscription refused: not a topic path: " + ForLog(topic));
    return;
  }
  DoSubscribe(std::move(topic));
}

void PushClient::SetTokenHandler(TokenHandler handler) {
  std::lock_guard lock(handlers_->mutex);
  handlers_->onToken = std::move(handler);
}

void PushClient::SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(handlers_->mutex);
  handlers_->onMessage = std::move(handler);
}

void PushClient::RaiseToken(std::string token) {
  // Registered before the token is posted, so the log knows it as a secret before a handler can
  // write it.
  dflog::AddSecret(token);
  // The task captures the shared handler block rather than `this`, so it can run after the client
  // is destroyed.
  Post([handlers = handlers_, token = std::move(token)] {
    // The handler is looked up when the task runs, so one set after the token was raised still
    // receives it. It is copied under the lock and called outside it, so it may call
    // SetTokenHandler itself without deadlock.
    TokenHandler handler;
    {
      std::lock_guard lock(handlers->mutex);
      handler = handlers->onToken;
    }
    if (handler) handler(token);
  });
}

void PushClient::RaiseMessage(PushMessage message) {
  Post([handlers = handlers_, message = std::move(message)] {
    MessageHandler handler;
    {
      std::lock_guard lock(handlers->mutex);
      handler = handlers->onMessage;
    }
    if (handler) handler(message);
  });
}

void DesktopPushClient::Create(std::string appId) {
  std::lock_guard lock(mutex_);
  appId_ = std::move(appId);
}

void DesktopPushClient::CheckDependencies(std::function<void(DependencyStatus)> done) {
  std::lock_guard lock(mutex_);
  // The status is fixed at the time of the call; a Create that comes before the task runs does not
  // change it.
  const DependencyStatus status = appId_.empty() ? DependencyStatus::UnavailableInvalid : DependencyStatus::Available;
  Post([done = std::move(done), status] { done(status); });
}

void DesktopPushClient::RequestToken(std::function<void(std::optional<std::string>)> done) {
  bool fresh = false;
  std::string token;
  {
    std::lock_guard lock(mutex_);
    // The first request makes the token, 32 hex digits, and later requests get the same one for
    // the life of this object.
    if (token_.empty()) {
      std::random_device random;
      constexpr char kHex[] = "0123456789abcdef";
      for (int i = 0; i < 32; ++i) token_ += kHex[random() % 16];
      fresh = true;
    }
    token = token_;
  }
  dflog::AddSecret(token);
  Post([done = std::move(done), token] { done(token); });
  // Only a newly made token is announced to the token handler. This is done after the lock is
  // released and after `done` was posted.
  if (fresh) RaiseToken(token);
}

std::vector<std::string> DesktopPushClient::Subscriptions() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

void DesktopPushClient::DoSubscribe(std::string topic) {
  dflog::Info("push subscription (desktop, local only): " + topic);
  std::lock_guard lock(mutex_);
  // A topic subscribed twice is listed once, at its first position.
  if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(std::move(topic));
}

void FakePushClient::Create(std::string appId) {
  std::lock_guard lock(mutex_);
  appIds_.push_back(std::move(appId));
}

void FakePushClient::CheckDependencies(std::function<void(DependencyStatus)> done) {
  std::lock_guard lock(mutex_);
  Post([done = std::move(done), status = status_] { done(status); });
}

void FakePushClient::RequestToken(std::function<void(std::optional<std::string>)> done) {
  std::lock_guard lock(mutex_);
  // With no token set, `done` still runs and receives an empty optional.
  if (token_) dflog::AddSecret(*token_);
  Post([done = std::move(done), token = token_] { done(token); });
}

void FakePushClient::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void FakePushClient::SetCurrentToken(std::optional<std::string> token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

std::vector<std::string> FakePushClient::AppIds() const {
  std::lock_guard lock(mutex_);
  return appIds_;
}

std::vector<std::string> FakePushClient::Subscriptions() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

void FakePushClient::DoSubscribe(std::string topic) {
  std::lock_guard lock(mutex_);
  // Repeats are kept here, unlike in the desktop client, so a test can see each accepted call.
  topics_.push_back(std::move(topic));
}

}  // namespace phone
