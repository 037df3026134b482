#pragma once
// The world time and the device's country as the game fetches them: a GET through
// the game's HTTP client, the body handed back on the main loop when the answer is
// a 2xx, nothing otherwise. Addresses come from the settings; plain http is refused
// outside this machine.

#include <memory>

#include "client/phone_services/geo_location_source.h"
#include "client/services/world_time_source.h"
#include "platform/http/http_client.h"

class HttpBodySource final : public WorldTimeSource, public GeoLocationSource {
 public:
  explicit HttpBodySource(std::shared_ptr<http::HttpClient> client) : client_(std::move(client)) {}

  void Get(const std::string& url, std::function<void(std::optional<std::string>)> done) override;

 private:
  std::shared_ptr<http::HttpClient> client_;
};
