/*
 * Builds one object that outlives scene loads and hangs the network services on it. The order
 * matters: the environment is made before the API manager that takes it, and the API manager
 * before the log-in that takes both.
 */
#include "client/menus/client_services.h"

#include "client/api/api_manager.h"
#include "client/api/auth_manager.h"
#include "client/match/game_manager.h"
#include "client/phone_services/lumora_language_manager.h"
#include "platform/engine/runtime.h"

ClientServices* ClientServices::Start(engine::Runtime& runtime, http::HttpClient& client,
                                      const GlobalSettings& settings) {
  engine::GameObject* host = runtime.CreateObject(kObjectName);
  runtime.DontDestroyOnLoad(host);
  auto* services = host->AddComponent<ClientServices>();
  services->client_ = &client;
  services->poll_ = runtime.onPoll.AddListener([&client] { client.Poll(); });
  services->environment_ = std::make_unique<MenuApiEnvironment>(*services);
  services->api = host->AddComponent<APIManager>(client, *services->environment_, settings);
  services->auth = host->AddComponent<AuthManager>(*services->api, *services->environment_);
  // The language can be switched, and the menus follow the switch.
  if (!LumoraLanguageManager::Instance()) host->AddComponent<LumoraLanguageManager>();
  GameManager::Instance();
  return services;
}

// The runtime would otherwise go on polling the client after the services are gone.
void ClientServices::OnDestroy() { GetRuntime().onPoll.RemoveListener(poll_); }
