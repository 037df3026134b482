#pragma once
// The client as the game runs it: the phone's stores in the data folder, the client
// settings record, the long-lived services (HTTP on the main loop, the server API
// and the log-in) on an object kept across scene loads, the app's services of the
// table in app_services.cpp, the client's scenes, and the start in the splash scene.
// Tests build one on a runtime with a fake clock.

#include <memory>

#include "app/game/app_services.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace http {
class HttpClient;
}

class ClientApp {
 public:
  explicit ClientApp(engine::Runtime& runtime);
  ~ClientApp();
  ClientApp(const ClientApp&) = delete;
  ClientApp& operator=(const ClientApp&) = delete;

  // What the phone's back key does in the client: closes what is on top, else one
  // screen back; on the first screens it asks whether to quit.
  static void Back();

  const AppServices& Services() const { return *appServices_; }

 private:
  engine::Runtime& runtime_;
  engine::Ref<engine::GameObject> services_;
  std::shared_ptr<http::HttpClient> http_;
  std::unique_ptr<AppServices> appServices_;
};
