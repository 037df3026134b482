#pragma once
// What goes out and what comes back through an HTTP client backend.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

enum class Method { Get, Post, Put, Delete };
std::string_view MethodName(Method method);

// Numbers are shared with callers that log or compare them.
enum class RequestState {
  Initial = 0,
  Queued = 1,
  Processing = 2,
  Finished = 3,
  Error = 4,
  Aborted = 5,
  ConnectionTimedOut = 6,
  TimedOut = 7,
};
std::string_view StateName(RequestState state);

struct Header {
  std::string name;
  std::string value;
  friend bool operator==(const Header&, const Header&) = default;
};

// Header names compare without regard to case, as HTTP says.
bool SameHeaderName(std::string_view a, std::string_view b);

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Answers to calls are read whole into memory; a longer one is refused. Files
// go through DownloadRequest, which streams to disk, capped where it says.
inline constexpr std::size_t kDefaultMaxAnswerBytes = 4u << 20;

struct Request {
  Method method = Method::Get;
  std::string url;
  std::vector<Header> headers;  // sent exactly as listed; no default content type is added
  std::string body;             // bytes; may go with any method, GET included
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;

  // Replaces a header of the same name, or adds it last.
  void SetHeader(std::string_view name, std::string value);
  void RemoveHeader(std::string_view name);
  std::optional<std::string> HeaderValue(std::string_view name) const;

  // A UTF-8 JSON body; the content type is left as the caller set it.
  void SetBody(std::string bytes) { body = std::move(bytes); }
  // An URL-encoded form; its own content type replaces any set before.
  void SetForm(const FormFields& fields);
};

struct Response {
  RequestState state = RequestState::Initial;
  long status = 0;  // HTTP status when an answer arrived, else 0
  std::string body;
  std::vector<Header> headers;
  std::string error;  // what went wrong when state is not Finished

  bool Finished() const { return state == RequestState::Finished; }
  std::optional<std::string> HeaderValue(std::string_view name) const;
};

// A download straight to a file. The bytes go to a temporary file beside the
// target, which replaces the target only when the whole body has arrived.
struct DownloadRequest {
  std::string url;
  std::vector<Header> headers;
  std::string targetPath;
  // Set: a resumable download. The bytes go to this file, which is kept when the
  // transfer breaks off; a later download with the same file asks only for the
  // rest (a range request) and starts again from nothing when the server sends the
  // whole body instead. Progress then counts the bytes in the file.
  std::string partialPath = {};
  // Set: the file may hold at most this many bytes; a longer body fails the
  // download and what arrived of it is deleted.
  std::uint64_t maxBytes = 0;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{300'000};
};

using RequestId = std::uint64_t;
using Completion = std::function<void(const Response&)>;
// Bytes received so far, and the total when the server told it (else 0).
using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;

}  // namespace http
