#include "platform/http/curl_http_client.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/http/curl_library.h"
#include "platform/log/log.h"

namespace http {
namespace {
// Only called once a transfer holds a handle, so the library is open.
const CurlLibrary& C() { return *Curl(); }
}  // namespace

struct CurlHttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string requestBody;
  std::uint64_t maxAnswerBytes = 0;  // 0: no cap; for a download, the bytes the file may hold
  bool tooLarge = false;
  Response response;
  Completion done;
  Progress progress;
  std::uint64_t received = 0, total = 0, reportedReceived = 0, reportedTotal = 0;
  bool download = false;
  std::string targetPath, tempPath;
  std::FILE* file = nullptr;
  // A resumable download: the partial file outlives a broken transfer.
  bool resumable = false, bodyStarted = false, discardBody = false;
  std::uint64_t offset = 0;  // bytes already in the partial file
  std::uint64_t written = 0;  // bytes in the file now
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (file) std::fclose(file);
    if (!tempPath.empty()) {
      std::error_code ignored;
      std::filesystem::remove(tempPath, ignored);
    }
    if (easy) C().easy_cleanup(easy);
    if (headerList) C().slist_free_all(headerList);
  }
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->download) {
    if (t->resumable && !t->bodyStarted) {
      t->bodyStarted = true;
      long status = 0;
      C().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      if (status == 200 && t->offset > 0) {
        // The server sent the whole body, not the rest: start the file again.
        t->file = std::freopen(t->tempPath.c_str(), "wb", t->file);
        t->offset = 0;
        t->written = 0;
      } else if (status != 200 && status != 206) {
        t->discardBody = true;  // an error page must not join the partial bytes
      }
    }
    if (t->discardBody) return bytes;
    if (t->maxAnswerBytes && t->written + bytes > t->maxAnswerBytes) {
      t->tooLarge = true;
      return 0;  // the file never grows past its cap
    }
    if (!t->file || std::fwrite(data, 1, bytes, t->file) != bytes) return 0;  // fails the transfer
    t->written += bytes;
  } else {
    if (t->maxAnswerBytes && t->response.body.size() + bytes > t->maxAnswerBytes) {
      t->tooLarge = true;
      return 0;  // fails the transfer before the answer grows any further
    }
    t->response.body.append(data, bytes);
  }
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();  // a new answer (after 100 Continue or a redirect)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    t->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return bytes;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  t->received = t->offset + static_cast<std::uint64_t>(dlNow);
  t->total = dlTotal > 0 ? t->offset + static_cast<std::uint64_t>(dlTotal) : 0;
  return 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

// libcurl is opened with the first transfer, not here: a client made at start costs nothing.
CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, t] : transfers_) C().multi_remove_handle(Multi(multi_), t->easy);
  transfers_.clear();
  finished_.clear();
  if (multi_) C().multi_cleanup(Multi(multi_));
}

bool CurlHttpClient::Open(std::unique_ptr<Transfer>& t) {
  std::string error;
  const CurlLibrary* curl = Curl(&error);
  if (curl && !multi_) multi_ = curl->multi_init();
  if (curl && multi_) t->easy = curl->easy_init();
  if (t->easy) return true;
  // Reported on the next Poll(), as any transfer that could not start.
  t->id = nextId_++;
  t->response.state = RequestState::Error;
  t->response.error = curl ? "the request could not be started" : error;
  finished_.push_back(std::move(t));
  return false;
}

RequestId CurlHttpClient::Send(Request request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->done = std::move(done);
  if (!Open(t)) return finished_.back()->id;
  t->requestBody = std::move(request.body);
  t->maxAnswerBytes = request.maxAnswerBytes;
  CURL* e = t->easy;
  // An answer that announces its length is refused before any of it is read.
  if (t->maxAnswerBytes)
    C().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxAnswerBytes));

  C().easy_setopt(e, CURLOPT_URL, request.url.c_str());
  bool hasContentType = false;
  for (const auto& h : request.headers) {
    hasContentType |= SameHeaderName(h.name, "Content-Type");
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t->headerList = C().slist_append(t->headerList, line.c_str());
  }
  // curl would add a form content type to any body; the request says what it sends.
  if (!hasContentType) t->headerList = C().slist_append(t->headerList, "Content-Type:");
  t->headerList = C().slist_append(t->headerList, "Expect:");
  C().easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  const bool hasBody = !t->requestBody.empty() || request.method == Method::Post;
  if (hasBody) {
    C().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
    C().easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.c_str());
  }
  if (request.method != Method::Post && (hasBody || request.method != Method::Get))
    C().easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(MethodName(request.method)).c_str());
  else if (!hasBody)
    C().easy_setopt(e, CURLOPT_HTTPGET, 1L);

  C().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  C().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  return Start(std::move(t));
}

RequestId CurlHttpClient::Download(DownloadRequest request, Progress progress, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->done = std::move(done);
  t->progress = std::move(progress);
  t->download = true;
  t->targetPath = request.targetPath;
  if (!Open(t)) return finished_.back()->id;
  CURL* e = t->easy;

  std::error_code ec;
  const std::filesystem::path target(request.targetPath);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  t->resumable = !request.partialPath.empty();
  t->tempPath = t->resumable ? request.partialPath : request.targetPath + ".part" + std::to_string(nextId_);
  if (t->resumable) {
    const auto size = std::filesystem::file_size(t->tempPath, ec);
    t->offset = ec ? 0 : static_cast<std::uint64_t>(size);
    if (t->offset > 0) request.headers.push_back({"Range", "bytes=" + std::to_string(t->offset) + "-"});
  }
  t->written = t->offset;
  t->maxAnswerBytes = request.maxBytes;
  t->file = std::fopen(t->tempPath.c_str(), t->resumable ? "ab" : "wb");
  if (!t->file) {
    t->tempPath.clear();
    t->id = nextId_++;
    t->response.state = RequestState::Error;
    t->response.error = "cannot write the download file " + request.targetPath;
    finished_.push_back(std::move(t));
    return finished_.back()->id;
  }

  C().easy_setopt(e, CURLOPT_URL, request.url.c_str());
  for (const auto& h : request.headers)
    t->headerList = C().slist_append(t->headerList, (h.name + ": " + h.value).c_str());
  C().easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
  C().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  C().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  C().easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirectsForDownloads);
  C().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  C().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  C().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  C().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  C().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  // A body that announces more than the cap is refused before any of it is written.
  // (A whole body sent instead of the rest may be as long as the cap.)
  if (t->maxAnswerBytes)
    C().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxAnswerBytes));
  return Start(std::move(t));
}

RequestId CurlHttpClient::Start(std::unique_ptr<Transfer> transfer) {
  Transfer& t = *transfer;
  t.id = nextId_++;
  CURL* e = t.easy;
  C().easy_setopt(e, CURLOPT_PRIVATE, &t);
  C().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  C().easy_setopt(e, CURLOPT_WRITEDATA, &t);
  C().easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  C().easy_setopt(e, CURLOPT_HEADERDATA, &t);
  C().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  C().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  C().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  C().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caBundlePath.empty()) C().easy_setopt(e, CURLOPT_CAINFO, options_.caBundlePath.c_str());
  t.response.state = RequestState::Processing;

  const RequestId id = t.id;
  if (C().multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    t.response.state = RequestState::Error;
    t.response.error = "the request could not be started";
    finished_.push_back(std::move(transfer));
  } else {
    transfers_.emplace(id, std::move(transfer));
  }
  return id;
}

void CurlHttpClient::Cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  C().multi_remove_handle(Multi(multi_), it->second->easy);
  it->second->response.state = RequestState::Aborted;
  it->second->response.error = "the request was cancelled";
  finished_.push_back(std::move(it->second));
  transfers_.erase(it);
}

void CurlHttpClient::Finish(Transfer& t, int code) {
  long status = 0;
  C().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  const auto result = static_cast<CURLcode>(code);
  if (result == CURLE_OK) {
    t.response.state = RequestState::Finished;
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    curl_off_t connected = 0;
    C().easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
    t.response.state = connected == 0 ? RequestState::ConnectionTimedOut : RequestState::TimedOut;
  } else {
    t.response.state = RequestState::Error;
  }
  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    t.response.error = std::string(t.download ? "the download" : "the answer") + " is longer than " +
                       std::to_string(t.maxAnswerBytes) + " bytes";
    t.response.body.clear();
  } else if (result != CURLE_OK) {
    t.response.error = t.errorBuffer[0] ? t.errorBuffer : C().easy_strerror(result);
  }
  if (!t.download) return;

  // A close that fails may have lost the last buffered bytes: the file is not complete.
  const bool closed = std::fclose(t.file) == 0;
  t.file = nullptr;
  if (t.response.Finished() && !closed) {
    t.response.state = RequestState::Error;
    t.response.error = "cannot finish writing the download file " + t.targetPath;
  } else if (t.response.Finished() && status >= 200 && status < 300) {
    std::error_code ec;
    std::filesystem::rename(t.tempPath, t.targetPath, ec);
    if (ec) {
      t.response.state = RequestState::Error;
      t.response.error = "cannot replace " + t.targetPath + ": " + ec.message();
    } else {
      t.tempPath.clear();
    }
  } else if (t.response.Finished()) {
    t.response.state = RequestState::Error;
    t.response.error = "download answered with status " + std::to_string(status);
  }
  // What arrived of a resumable download stays for the next attempt, unless the
  // server says the range does not fit the file (it changed), or it sent more
  // than the file may hold: then it goes.
  if (t.resumable && !t.response.Finished() && status != 416 && !t.tooLarge && result != CURLE_FILESIZE_EXCEEDED)
    t.tempPath.clear();
}

void CurlHttpClient::Poll() {
  int running = 0;
  if (multi_) C().multi_perform(Multi(multi_), &running);

  int queued = 0;
  while (CURLMsg* msg = multi_ ? C().multi_info_read(Multi(multi_), &queued) : nullptr) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    C().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    const int code = msg->data.result;
    C().multi_remove_handle(Multi(multi_), msg->easy_handle);
    auto it = transfers_.find(raw->id);
    Finish(*raw, code);
    finished_.push_back(std::move(it->second));
    transfers_.erase(it);
  }

  // Progress and completions run last, so a callback may send or cancel freely.
  std::vector<Transfer*> moving;
  for (auto& [id, t] : transfers_)
    if (t->progress && (t->received != t->reportedReceived || t->total != t->reportedTotal)) moving.push_back(t.get());
  for (Transfer* t : moving) {
    t->reportedReceived = t->received;
    t->reportedTotal = t->total;
    t->progress(t->received, t->total);
  }
  auto done = std::move(finished_);
  finished_.clear();
  for (auto& t : done) {
    if (t->download && t->progress && t->response.Finished()) t->progress(t->received, t->total);
    if (!t->done) continue;
    try {
      t->done(t->response);
    } catch (const std::exception& e) {
      dflog::Error(std::string("HTTP completion failed: ") + e.what());
    }
  }
}

}  // namespace http
