#pragma once
// The HTTP client the rest of the client talks to. Requests are started at once
// and finish on the main loop: completions and progress run inside Poll(), which
// the loop calls once per frame. Nothing here blocks.

#include "platform/http/http_types.h"

namespace http {

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a request; `done` runs from a later Poll() with the answer, or with a
  // failure state (Error, ConnectionTimedOut, TimedOut, Aborted) and its reason.
  virtual RequestId Send(Request request, Completion done) = 0;

  // Starts a download to request.targetPath. `done` gets the final state; on
  // any failure, a non-2xx status included, the target is left untouched.
  virtual RequestId Download(DownloadRequest request, Progress progress, Completion done) = 0;

  // Stops a request; its completion runs from the next Poll() with Aborted.
  virtual void Cancel(RequestId id) = 0;

  virtual void Poll() = 0;
  virtual std::size_t InFlight() const = 0;
};

}  // namespace http
