#include "client/diagnostics/errlog_common.h"

#include <chrono>
#include <optional>
#include <utility>

#include "platform/http/default_client.h"
#include "platform/http/url_policy.h"
#include "platform/log/log.h"

namespace {

struct State {
  std::string host;
  std::shared_ptr<http::HttpClient> client;
  std::optional<phone::DeviceInfo> device;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

void errlogcommon::Configure(const phone::Config& config) { SetHost(config.GetOr("errorlog.host", "")); }

void errlogcommon::SetHost(std::string host) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  Shared().host = std::move(host);
}

std::string errlogcommon::ErrLogURL_logging() { return Shared().host + std::string(kLogPath); }
std::string errlogcommon::ErrLogURL_structured_data() { return Shared().host + std::string(kDataPath); }

void errlogcommon::LogToConsole(std::string_view message, bool isException) {
  std::string line(kConsolePrefix);
  line += message;
  if (isException) dflog::Error(line);
  else dflog::Info(line);
}

bool errlogcommon::IsOwnLine(std::string_view line) { return line.starts_with(kConsolePrefix); }

void errlogcommon::SetHttpClient(std::shared_ptr<http::HttpClient> client) { Shared().client = std::move(client); }

http::HttpClient& errlogcommon::Client() {
  auto& client = Shared().client;
  if (!client) client = http::MakeDefaultClient();
  return *client;
}

void errlogcommon::SetDevice(phone::DeviceInfo device) { Shared().device = std::move(device); }

const phone::DeviceInfo& errlogcommon::Device() {
  auto& device = Shared().device;
  if (!device) device = phone::ReadDesktopDeviceInfo(phone::Config());
  return *device;
}

engine::Routine errlogcommon::PostJson(std::string url, std::string json, int timeoutSeconds, bool verbose,
                                       PostLines lines) {
  if (verbose) LogToConsole(std::string(lines.actually) + url, false);
  // No service configured (the host is a setting), or plain http off this machine.
  if (std::string why = http::UrlRefusal(url); !why.empty()) {
    if (verbose) LogToConsole(std::string(lines.errorPrefix) + why, false);
    co_return;
  }
  http::Request request;
  request.method = http::Method::Post;
  request.url = url;
  request.SetHeader("content-type", "application/json");
  request.SetHeader("Accept", "application/json");
  request.SetBody(std::move(json));
  const auto timeout = std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : 1);
  request.connectTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
  request.totalTimeout = request.connectTimeout;

  // Keeps the client alive for the request even if another is installed meanwhile.
  std::shared_ptr<http::HttpClient> client = Shared().client;
  if (!client) {
    Client();
    client = Shared().client;
  }
  auto answer = std::make_shared<std::optional<http::Response>>();
  const http::RequestId id = client->Send(std::move(request), [answer](const http::Response& r) { *answer = r; });
  struct CancelOnStop {
    std::shared_ptr<http::HttpClient> client;
    http::RequestId id;
    std::shared_ptr<std::optional<http::Response>> answer;
    ~CancelOnStop() {
      if (!answer->has_value()) client->Cancel(id);
    }
  } cancelOnStop{client, id, answer};
  while (!answer->has_value()) {
    client->Poll();
    if (answer->has_value()) break;
    co_await engine::NextFrame();
  }
  const http::Response& response = **answer;
  if (!response.Finished()) {
    LogToConsole(std::string(lines.errorPrefix) + response.error, false);
  } else if (verbose) {
    LogToConsole("POST Complete", false);
    LogToConsole(response.body, false);
  }
}
