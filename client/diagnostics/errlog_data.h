#pragma once
// The data logger: posts small name-value records (a new match, a disconnection, the
// app losing focus...) to the error-log service's data address. Callers reach the one
// live logger through errlogdataStatic and send nothing when there is none.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/phone/config.h"

class errlogdata : public engine::Component {
 public:
  std::string APIKey;  // from "errorlog.data_api_key" (else "errorlog.api_key") when left empty
  bool verboseLogging = true;
  std::string urlOverride;
  int timeoutInSeconds = 10;

  static inline engine::Ref<errlogdata> errlogdataStatic;

  static void Configure(const phone::Config& config);

  // `value` goes out as "<device>|<player>|[<recent match>]|<value>".
  void logNameValuePair(const std::string& name, const std::string& value);
  void logJSON(const std::string& json);
  void SendJson(const std::string& url, const std::string& json);

  // The value as it is sent for the device, player and recent match of this client.
  static std::string DecoratedValue(const std::string& value);

 protected:
  void Awake() override;

 private:
  std::string Address() const;
};
