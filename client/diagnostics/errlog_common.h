#pragma once
// What the error reporter and the data logger share: the remote error-log service's
// two addresses (its host is a setting), the console writer with the service's prefix,
// the HTTP client the reports go through, the device record, and the posting routine.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/http/http_client.h"
#include "platform/phone/config.h"
#include "platform/phone/device_info.h"

class errlogcommon {
 public:
  static constexpr std::string_view kConsolePrefix = "ErrorLog - ";
  static constexpr std::string_view kLogPath = "/api/v1/log";
  static constexpr std::string_view kDataPath = "/logdata";

  // "errorlog.host": scheme and host of the service, no trailing "/".
  static void Configure(const phone::Config& config);
  static void SetHost(std::string host);
  static std::string ErrLogURL_logging();
  static std::string ErrLogURL_structured_data();

  static void LogToConsole(std::string_view message, bool isException);
  // True for a line this component wrote itself: such lines are never reported.
  static bool IsOwnLine(std::string_view line);

  // The client reports go through; a curl client made on first use unless one is set.
  static void SetHttpClient(std::shared_ptr<http::HttpClient> client);
  static http::HttpClient& Client();

  // What the device says about itself; read from the machine on first use unless set.
  static void SetDevice(phone::DeviceInfo device);
  static const phone::DeviceInfo& Device();

  struct PostLines {
    std::string_view actually;  // "Actually POST'ing to " or "Actually Posting to "
    std::string_view errorPrefix;  // "Web Request Error:" or nothing
  };
  // POSTs the JSON body once; the outcome goes to the console only. No retry, no queue.
  static engine::Routine PostJson(std::string url, std::string json, int timeoutSeconds, bool verbose, PostLines lines);
};
