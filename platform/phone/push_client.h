#pragma once
// Client of the push-messaging service: set-up with the app id, a dependency
// check, the device's registration token, topic subscriptions and received
// messages. The service raises tokens and messages on its own threads; they reach
// the handlers through the main-loop poster. A token is registered as a secret
// as soon as it arrives, so no log line can carry it.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/poster.h"

namespace phone {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
std::string_view DependencyStatusName(DependencyStatus status);

struct PushMessage {
  std::string from;
  std::string to;
  std::map<std::string, std::string> data;
};

// "/topics/" followed by a name of letters, digits and "-_.~%".
bool IsTopicPath(std::string_view topic);
std::string TopicPath(std::string_view name);

class PushClient {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  explicit PushClient(Poster toMainLoop) : post_(std::move(toMainLoop)) {}
  virtual ~PushClient() = default;
  PushClient(const PushClient&) = delete;
  PushClient& operator=(const PushClient&) = delete;

  virtual void Create(std::string appId) = 0;
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // The current token, or nothing when the service has none.
  virtual void RequestToken(std::function<void(std::optional<std::string>)> done) = 0;
  // Called every frame on the main loop: a service reached by polling asks for news here.
  virtual void Tick(std::chrono::steady_clock::time_point now) { (void)now; }
  // Not awaited: the result of a subscription is not reported. Bad paths are refused with a logged line.
  void Subscribe(std::string topic);

  // Thread-safe; the handler runs on the main loop.
  void SetTokenHandler(TokenHandler handler);
  void SetMessageHandler(MessageHandler handler);

 protected:
  virtual void DoSubscribe(std::string topic) = 0;
  // Callable from any thread.
  void RaiseToken(std::string token);
  void RaiseMessage(PushMessage message);
  void Post(Task task) { post_(std::move(task)); }

 private:
  // Shared with posted tasks, so a task that runs after the client is gone is harmless.
  struct Handlers {
    std::mutex mutex;
    TokenHandler onToken;
    MessageHandler onMessage;
  };
  Poster post_;
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

// No push service reaches a desktop: the token is made on the device and
// messages arrive only through DeliverLocal (developer tools).
class DesktopPushClient : public PushClient {
 public:
  using PushClient::PushClient;
  void Create(std::string appId) override;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void RequestToken(std::function<void(std::optional<std::string>)> done) override;
  void DeliverLocal(PushMessage message) { RaiseMessage(std::move(message)); }
  std::vector<std::string> Subscriptions() const;

 protected:
  void DoSubscribe(std::string topic) override;

 private:
  mutable std::mutex mutex_;
  std::string appId_;
  std::string token_;
  std::vector<std::string> topics_;
};

// The push service as tests script it: dependency status, tokens and messages
// issued from any thread, recorded app id and subscriptions.
class FakePushClient : public PushClient {
 public:
  using PushClient::PushClient;
  void Create(std::string appId) override;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void RequestToken(std::function<void(std::optional<std::string>)> done) override;

  void IssueToken(std::string token) { RaiseToken(std::move(token)); }
  void Deliver(PushMessage message) { RaiseMessage(std::move(message)); }
  void SetDependencyStatus(DependencyStatus status);
  void SetCurrentToken(std::optional<std::string> token);
  std::vector<std::string> AppIds() const;
  std::vector<std::string> Subscriptions() const;

 protected:
  void DoSubscribe(std::string topic) override;

 private:
  mutable std::mutex mutex_;
  DependencyStatus status_ = DependencyStatus::Available;
  std::optional<std::string> token_;
  std::vector<std::string> appIds_;
  std::vector<std::string> topics_;
};

}  // namespace phone
