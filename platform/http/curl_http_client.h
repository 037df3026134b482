#pragma once
// The real HTTP backend: libcurl's multi interface, driven from Poll() on the
// main loop. TLS peers are always verified (certificate chain and host name);
// only http and https addresses are accepted.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace http {

class CurlHttpClient final : public HttpClient {
 public:
  struct Options {
    std::string caBundlePath;  // extra trust anchors (a test CA); empty: the system's
    long maxRedirectsForDownloads = 5;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId Send(Request request, Completion done) override;
  RequestId Download(DownloadRequest request, Progress progress, Completion done) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  std::size_t InFlight() const override { return transfers_.size(); }

  struct Transfer;  // one request or download in flight

 private:
  // Gives the transfer its handle (opening libcurl the first time); false when there is
  // none, the transfer then failed and queued for the next Poll().
  bool Open(std::unique_ptr<Transfer>& transfer);
  RequestId Start(std::unique_ptr<Transfer> transfer);
  void Finish(Transfer& transfer, int curlCode);

  Options options_;
  void* multi_ = nullptr;  // CURLM*, made with the first transfer
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // Transfers that failed before they started, or were cancelled; reported on the next Poll().
  std::vector<std::unique_ptr<Transfer>> finished_;
};

}  // namespace http
