#include "client/chat/room_network.h"

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/lobby/photon_interface.h"

std::optional<rtc::NetworkSettings> ChatRoomNetworkSettings() {
  const GlobalSettings& g = GlobalSettings::Instance();
  const bool prod = g.server == GlobalSettings::BACKEND::PROD;
  auto endpoint = PhotonInterface::EndpointFor(prod ? g.PROD_SERVER_BASEURL : g.DEV_SERVER_BASEURL, g.trustFile);
  if (!endpoint) return std::nullopt;
  rtc::NetworkSettings s;
  s.Signalling = *endpoint;
  s.Signalling.Path = "/chatapp";
  s.Token = APIManager::BareToken();
  return s;
}
