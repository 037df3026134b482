#pragma once
// Where the device's country comes from: a GET of an IP-geolocation address whose
// answer body is handed back on the main loop (nothing when there was no answer).
// The HTTP client provides the real one; tests script a fake.

#include <functional>
#include <optional>
#include <string>

class GeoLocationSource {
 public:
  using Done = std::function<void(std::optional<std::string> body)>;
  virtual ~GeoLocationSource() = default;
  virtual void Get(const std::string& url, Done done) = 0;
};
