#pragma once
// The request frame: decides whether a finished request succeeded, turns the
// answer into what the caller asked for and hands it to the success or the
// failure callback. It also spots a log-in from another device.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "client/api/record_io.h"
#include "platform/http/http_types.h"

using OnFailed = std::function<void(const std::string&)>;
template <typename T>
using OnAnswer = std::function<void(const T&)>;

class APIHandler {
 public:
  // The envelope form of an answer.
  struct Response {
    bool status = false;
    std::string message, data;
    template <typename V> void Visit(V& v) { v("status", status); v("message", message); v("data", data); }
  };
  // The answer of the identity uploads.
  struct Request {
    std::string url;
    bool success = false;
    template <typename V> void Visit(V& v) { v("url", url); v("success", success); }
  };
  // One mobile-money operator of a country.
  struct Correspondent {
    std::string _id, status, correspondent, country, __v, name;
    template <typename V> void Visit(V& v) {
      v("_id", _id); v("status", status); v("correspondent", correspondent); v("country", country);
      v("__v", __v); v("name", name);
    }
  };

  enum class AnswerForm { Envelope, Plain };
  struct Answer {
    AnswerForm form = AnswerForm::Envelope;
    bool mustResponse = true;
    std::string idempotencyKey;
    // When set, a missing answer goes here instead of OnFailedConnectToBackend.
    std::function<void()> onNoAnswer;
    // False when the request went out under a session since replaced (a log-in sent after it):
    // its "session ended" is that old session's, not a log-in on another device.
    bool currentSession = true;
  };
  // Gets the envelope's data, or the whole answer in the plain form; may throw.
  using Deliver = std::function<void(const JSONNode&)>;

  static engine::Event<> OnConnectionFailed;
  engine::Event<std::string> OnRequestFailed;
  engine::Event<> OnAllRequestsCompleted;
  engine::Event<> OnAlreadyLogin;
  engine::Event<> OnFailedConnectToBackend;

  std::vector<std::string> requestList;

  // Handles a finished request (answered or not).
  void WaitForResponse(const std::string& address, const http::Response& answer, const Answer& form,
                       const Deliver& deliver, const OnFailed& onFailed);

  // Duplicate log-in, frame path: logs, raises OnAlreadyLogin and OnRequestFailed.
  bool AlreadyLoggedIn(std::string_view body);
  bool AlreadyLoggedIn(std::string_view body, const JSONNode* parsed);
  bool CanRequest(const std::string&) const { return true; }

  // Whether an answer says the account is logged in elsewhere: the top-level
  // "message" of a JSON answer, or the whole text of one that is not JSON.
  static bool MentionsDuplicateLogin(std::string_view body);
  static bool MentionsDuplicateLogin(std::string_view body, const JSONNode* parsed);  // null: not JSON

  // A server's text fit to hand to a failure callback (and so to a pop-up).
  static std::string ShownText(std::string_view text);

  // What a failure callback gets when the answer could not be read or handled.
  static constexpr std::string_view kUnreadableAnswerText = "Api.BackendFailed";

  static constexpr std::string_view kDuplicateLoginText = "Api.ActiveElsewhere";
};
