#pragma once
// A scriptable HTTP client for tests: it records every request and answers from
// a script - a status and body, a failure state, a delay counted in Poll() calls,
// or no answer at all.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace http {

struct FakeReply {
  RequestState state = RequestState::Finished;
  long status = 200;
  std::string body;
  std::string error;     // for failure states
  int delayPolls = 0;    // Poll() calls before the completion runs (0: the next one)
  bool noAnswer = false;  // never completes (until cancelled)

  static FakeReply Ok(std::string body) { return {RequestState::Finished, 200, std::move(body), {}}; }
  static FakeReply Status(long status, std::string body) { return {RequestState::Finished, status, std::move(body), {}}; }
  static FakeReply Failure(RequestState state, std::string error) { return {state, 0, {}, std::move(error)}; }
  static FakeReply Silence() {
    FakeReply r;
    r.noAnswer = true;
    return r;
  }
};

class FakeHttpClient final : public HttpClient {
 public:
  // Picks the reply for a request; when unset, queued replies are used in order,
  // and after them the default reply (404 with an empty body).
  using Script = std::function<FakeReply(const Request&)>;

  void SetScript(Script script) { script_ = std::move(script); }
  void Queue(FakeReply reply) { queue_.push_back(std::move(reply)); }
  void SetDefault(FakeReply reply) { default_ = std::move(reply); }

  RequestId Send(Request request, Completion done) override;
  RequestId Download(DownloadRequest request, Progress progress, Completion done) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  std::size_t InFlight() const override { return pending_.size(); }

  // Runs Poll() until nothing is waiting that will ever answer, or `maxPolls`.
  void Drain(int maxPolls = 100);

  const std::vector<Request>& Sent() const { return sent_; }
  const Request& Last() const { return sent_.back(); }
  void ClearSent() { sent_.clear(); }

 private:
  struct Pending {
    FakeReply reply;
    Completion done;
    Progress progress;
    std::optional<DownloadRequest> download;
    std::size_t maxAnswerBytes = 0;
  };
  FakeReply Pick(const Request& request);

  Script script_;
  std::deque<FakeReply> queue_;
  FakeReply default_ = FakeReply::Status(404, "");
  std::vector<Request> sent_;
  std::map<RequestId, Pending> pending_;
  RequestId nextId_ = 1;
};

}  // namespace http
