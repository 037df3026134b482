#pragma once
// The services the game starts, in one table: each with the moment it starts at -
// when the app starts (before the splash), when the first screen is up (services
// that show an overlay), once the client settings are read - and what starting it
// does. Each runs once per app; the record of what ran is kept for the app's test.
// A new service is one more row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/phone/config.h"
#include "platform/phone/desktop_phone.h"

namespace engine {
class Runtime;
}
namespace http {
class HttpClient;
}

class AppServices {
 public:
  enum class Moment { AppStart, FirstScreen, SettingsReady };

  struct Context {
    engine::Runtime& runtime;
    const phone::Config& config;
    const phone::PhoneServices& phone;
    std::shared_ptr<http::HttpClient> http;
  };

  struct Service {
    const char* name;
    Moment moment;
    std::function<void(Context&)> start;
  };

  // The phone services' settings: content/settings/phone.conf, then phone.conf of
  // the player data folder over it.
  static phone::Config LoadPhoneSettings(const std::string& contentDir);
  static const std::vector<Service>& Table();

  AppServices(engine::Runtime& runtime, const std::string& contentDir, std::shared_ptr<http::HttpClient> http);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // Starts the services of the moment that have not run yet.
  void Reach(Moment moment);
  // The names of the services started, in the order they started.
  const std::vector<std::string>& Started() const { return started_; }
  const phone::PhoneServices& Phone() const { return phone_; }

 private:
  engine::Runtime& runtime_;
  phone::Config config_;
  phone::PhoneServices phone_;
  Context context_;
  std::vector<std::string> started_;
  engine::ListenerId sceneListener_ = 0;
  engine::ListenerId settingsListener_ = 0;
};
