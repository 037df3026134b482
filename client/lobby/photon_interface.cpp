/*
 * Keeps one room client alive for the whole application behind a component that registers itself
 * in gInstance. Client() creates that component on demand, Awake builds the client from the
 * factory or the default, and Update services it. A factory has to be set before the first
 * Client() call to have an effect on that client.
 */
#include "client/lobby/photon_interface.h"

#include "client/lobby/photon_networking.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

engine::Ref<PhotonInterface> gInstance;
// A function-local static is built on first use, so a factory can be set even during static
// initialisation.
std::function<std::unique_ptr<rooms::RoomClient>()>& Factory() {
  static std::function<std::unique_ptr<rooms::RoomClient>()> factory;
  return factory;
}

}  // namespace

void PhotonInterface::SetClientFactory(std::function<std::unique_ptr<rooms::RoomClient>()> factory) {
  Factory() = std::move(factory);
}

PhotonInterface* PhotonInterface::Existing() { return gInstance.Get(); }

rooms::RoomClient* PhotonInterface::Client() {
  if (!gInstance) {
    engine::Runtime& runtime = engine::Runtime::Get();
    engine::GameObject* object = runtime.CreateObject("PhotonInterface");
    object->AddComponent<PhotonInterface>();
  }
  // Awake is what fills gInstance, so this second check tells whether the new component really
  // came up.
  if (!gInstance) {
    dflog::Error("Failed to generate PhotonInterface");
    return nullptr;
  }
  if (!gInstance->client_) {
    dflog::Error("PhotonInterface has no room client");
    return nullptr;
  }
  return gInstance->client_.get();
}

void PhotonInterface::Awake() {
  // A second instance destroys its own object and leaves gInstance alone; OnDestroy then returns
  // early for it.
  if (gInstance && gInstance.Get() != this) {
    dflog::Error("Only one PhotonInterface may exist");
    GetRuntime().Destroy(&Owner());
    return;
  }
  client_ = Factory() ? Factory()() : std::make_unique<rooms::RoomClient>();
  gInstance = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void PhotonInterface::Update() {
  if (client_) client_->Service();
}

void PhotonInterface::OnDestroy() {
  if (gInstance.Get() != this) return;
  // The session goes first because it holds a reference to the client that is reset below.
  if (PhotonNetworking* session = PhotonNetworking::Existing()) session->DropSession();
  if (client_) client_->Disconnect(rooms::DisconnectCause::ClientLogic);
  client_.reset();
  gInstance = nullptr;
}

std::optional<rooms::Endpoint> PhotonInterface::EndpointFor(const std::string& serverBaseUrl,
                                                            const std::string& trustFile) {
  rooms::Endpoint e;
  std::string rest;
  if (serverBaseUrl.starts_with("https://")) {
    e.Tls = true;
    rest = serverBaseUrl.substr(8);
  } else if (serverBaseUrl.starts_with("http://")) {
    rest = serverBaseUrl.substr(7);
  } else {
    return std::nullopt;
  }
  const std::string authority = rest.substr(0, rest.find('/'));
  const size_t colon = authority.rfind(':');
  e.Host = authority.substr(0, colon);
  int port = e.Tls ? 443 : 80;
  if (colon != std::string::npos) {
    const std::string digits = authority.substr(colon + 1);
    // At most five digits keeps stoi from overflowing; 99999 still parses and is then turned down
    // by the range check. An authority of "game:8443" gives host "game" and port 8443.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    port = std::stoi(digits);
  }
  if (e.Host.empty() || port <= 0 || port > 65535) return std::nullopt;
  e.Port = static_cast<uint16_t>(port);
  e.Path = "/rooms";
  e.CaFile = trustFile;
  return e;
}
