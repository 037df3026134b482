#pragma once
// The client's long-lived services, on one object kept across scene loads: the
// HTTP client polled once a frame, the API client and the log-in session working
// through the menus' widgets and settings, and the game manager.

#include <memory>

#include "client/api/global_settings.h"
#include "client/menus/menu_api_environment.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/http/http_client.h"

class APIManager;
class AuthManager;

class ClientServices : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ClientServices";

  // Starts the services with `client` (which must outlive them) and the settings record.
  static ClientServices* Start(engine::Runtime& runtime, http::HttpClient& client,
                               const GlobalSettings& settings = GlobalSettings::Instance());

  APIManager* api = nullptr;
  AuthManager* auth = nullptr;

 protected:
  void OnDestroy() override;

 private:
  http::HttpClient* client_ = nullptr;
  engine::ListenerId poll_ = 0;
  std::unique_ptr<MenuApiEnvironment> environment_;
};
