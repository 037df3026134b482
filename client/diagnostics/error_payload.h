#pragma once
// The records the remote error-log service takes, each written as one compact JSON
// object with its members in a fixed order, all of them text.

#include <string>

#include "platform/phone/device_info.h"

struct errorPayload {
  std::string message, apikey, applicationname, type, errordate, trace, environment, filename, method, lineno, colno,
      machinename, browsername, platformname, custom, languageid = "12", application_data, session_data;

  std::string ToJson() const;
};

// The device's hardware record as JSON (numbers as decimal text).
std::string SystemInfoDataJson(const phone::SystemInfo& info);

// A name-value record of the data logger.
struct nvp {
  std::string apikey, name, value;
  std::string ToJson() const;
};
