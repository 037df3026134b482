#pragma once
// The push service reached over HTTP (the server's "/push/" routes): the device
// registers for a token of its own, subscribes to topics and fetches what was sent
// to them every poll interval while the app runs. A token the service no longer
// knows (it restarted) is replaced by a fresh one, raised like any new token, and
// the topics are subscribed again. Runs on the main loop: Tick from a frame, the
// answers from the HTTP client's Poll.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/http_client.h"
#include "platform/phone/push_client.h"

namespace phone {

class HttpPushClient : public PushClient {
 public:
  // The service's address ("https://host:port/push"), read when the client is set up;
  // empty: there is no service (the dependency check says so).
  using ServiceUrl = std::function<std::string()>;

  HttpPushClient(Poster toMainLoop, std::shared_ptr<http::HttpClient> http, ServiceUrl url,
                 std::chrono::milliseconds pollEvery = std::chrono::seconds(2));
  ~HttpPushClient() override;

  void Create(std::string appId) override;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void RequestToken(std::function<void(std::optional<std::string>)> done) override;
  void Tick(std::chrono::steady_clock::time_point now) override;

  struct State;

 protected:
  void DoSubscribe(std::string topic) override;

 private:
  void Raise(std::string token) { RaiseToken(std::move(token)); }
  void Deliver(PushMessage message) { RaiseMessage(std::move(message)); }
  std::shared_ptr<State> state_;
};

}  // namespace phone
