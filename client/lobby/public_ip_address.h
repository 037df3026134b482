#pragma once
// The phone's public address, asked of an echo service once the game starts,
// and sent to the game server in the "ip" header of every request. An answer
// is taken only when it is an IP address (a plain-text body, or {"ip": ...});
// an empty or strange answer is asked again after a growing pause, never on
// every frame, and a failed request is tried again the same way, a few times.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace http {
class HttpClient;
}

class PublicIPAddress : public engine::Component {
 public:
  static constexpr int kMaxTries = 6;
  static constexpr double kFirstPause = 1.0;  // seconds; doubles with each try

  std::string publicIpAddress;
  std::string echoUrl;
  std::shared_ptr<http::HttpClient> client;

  // The address the body names, when it names one.
  static std::optional<std::string> AddressFrom(std::string_view body);
  int Tries() const { return tries_; }
  bool Waiting() const { return inFlight_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Ask();
  void Settle(std::optional<std::string> address);

  int tries_ = 0;
  bool inFlight_ = false;
  bool done_ = false;
  double wait_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
