/*
 * Holds each request in a map of pending entries until Poll() turns its reply into a response and
 * runs the completion. Send and Download fix the reply at the moment of the call, so later changes
 * to the script, queue or default leave requests in flight alone. Cancel only swaps the stored
 * reply; the completion still needs another Poll().
 */
#include "tests/fake_http/fake_http_client.h"

#include <fstream>

namespace http {

// A set script wins outright and leaves the queue untouched.
FakeReply FakeHttpClient::Pick(const Request& request) {
  if (script_) return script_(request);
  if (!queue_.empty()) {
    FakeReply reply = std::move(queue_.front());
    queue_.pop_front();
    return reply;
  }
  return default_;
}

RequestId FakeHttpClient::Send(Request request, Completion done) {
  sent_.push_back(request);
  const RequestId id = nextId_++;
  pending_.emplace(id, Pending{Pick(sent_.back()), std::move(done), {}, std::nullopt, request.maxAnswerBytes});
  return id;
}

RequestId FakeHttpClient::Download(DownloadRequest request, Progress progress, Completion done) {
  Request asRequest;
  asRequest.url = request.url;
  asRequest.headers = request.headers;
  sent_.push_back(asRequest);
  const RequestId id = nextId_++;
  // The byte cap is left at 0 here, which Poll() takes as no cap.
  pending_.emplace(id, Pending{Pick(asRequest), std::move(done), std::move(progress), std::move(request)});
  return id;
}

void FakeHttpClient::Cancel(RequestId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // The fresh reply has no delay and no silence, so the next Poll() delivers it.
  it->second.reply = FakeReply::Failure(RequestState::Aborted, "the request was cancelled");
}

void FakeHttpClient::Poll() {
  // Due entries leave the map before any completion runs, so a completion may send or cancel
  // without upsetting the loop; what it sends waits for a later Poll().
  std::vector<std::pair<Pending, Response>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    FakeReply& reply = it->second.reply;
    const bool aborted = reply.state == RequestState::Aborted;
    // With delayPolls = 2 the first two polls count down to 0 and the third delivers.
    if ((reply.noAnswer && !aborted) || reply.delayPolls-- > 0) {
      ++it;
      continue;
    }
    Response response{reply.state, reply.status, reply.body, {}, reply.error};
    due.emplace_back(std::move(it->second), std::move(response));
    it = pending_.erase(it);
  }
  for (auto& [pending, response] : due) {
    // The same cap as the real client's, so fakes see what curl would give.
    if (pending.maxAnswerBytes && response.body.size() > pending.maxAnswerBytes) {
      response.state = RequestState::Error;
      response.error = "the answer is longer than " + std::to_string(pending.maxAnswerBytes) + " bytes";
      response.body.clear();
    }
    if (pending.download) {
      const bool ok = response.Finished() && response.status >= 200 && response.status < 300;
      if (ok) {
        std::ofstream file(pending.download->targetPath, std::ios::binary);
        file << response.body;
        // Closing first flushes the data, so a failed write shows in the stream's state below.
        file.close();
        if (!file) {
          response.state = RequestState::Error;
          response.error = "cannot write the download file " + pending.download->targetPath;
        } else if (pending.progress) {
          pending.progress(response.body.size(), response.body.size());
        }
      } else if (response.Finished()) {
        response.state = RequestState::Error;
        response.error = "download answered with status " + std::to_string(response.status);
      }
      response.body.clear();
    }
    if (pending.done) pending.done(response);
  }
}

void FakeHttpClient::Drain(int maxPolls) {
  for (int i = 0; i < maxPolls; ++i) {
    bool waiting = false;
    // Silent requests don't count as waiting, or they would use up all the polls.
    for (const auto& [id, p] : pending_) waiting |= !p.reply.noAnswer || p.reply.state == RequestState::Aborted;
    if (!waiting) return;
    Poll();
  }
}

}  // namespace http
