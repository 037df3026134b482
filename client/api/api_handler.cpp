/*
 * Turns a finished HTTP request into one outcome for its caller. WaitForResponse parses the body
 * once and shares that tree between the log, the duplicate log-in check and the reading of the
 * answer. Missing answers, unreadable bodies and throwing callbacks all leave by exception and
 * meet in one catch block, which picks between the backend-failure path and the caller's failure
 * callback.
 */
#include "client/api/api_handler.h"

#include <stdexcept>

#include "client/api/log_redaction.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

// One event shared by all handlers, unlike the other events, which belong to each object.
engine::Event<> APIHandler::OnConnectionFailed;

namespace {

// Carries a missing answer into the common catch block, which recognises the case by
// answer.Finished() and not by this type.
class NoAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a failure callback is given of a server's text: it may be shown in a
// pop-up, so only a short beginning of it.
constexpr std::size_t kShownTextBytes = 200;

}  // namespace

bool APIHandler::MentionsDuplicateLogin(std::string_view body) {
  const auto node = JSONNode::Parse(body);
  return MentionsDuplicateLogin(body, node ? &*node : nullptr);
}

// For JSON only the top-level "message" counts, so the marker inside "data" does not match; other
// text is searched whole.
bool APIHandler::MentionsDuplicateLogin(std::string_view body, const JSONNode* parsed) {
  constexpr std::string_view kMarker = "already logged in";
  if (parsed) return (*parsed)["message"].Value().find(kMarker) != std::string::npos;
  return body.find(kMarker) != std::string_view::npos;
}

// True tells the caller to stop: the events have been raised and no callback should follow.
bool APIHandler::AlreadyLoggedIn(std::string_view body, const JSONNode* parsed) {
  if (!MentionsDuplicateLogin(body, parsed)) return false;
  dflog::Error("The account is active on another device");
  OnAlreadyLogin.Invoke();
  OnRequestFailed.Invoke(Localize(kDuplicateLoginText));
  return true;
}

bool APIHandler::AlreadyLoggedIn(std::string_view body) {
  const auto node = JSONNode::Parse(body);
  return AlreadyLoggedIn(body, node ? &*node : nullptr);
}

std::string APIHandler::ShownText(std::string_view text) { return api_log::Prefix(text, kShownTextBytes); }

void APIHandler::WaitForResponse(const std::string& address, const http::Response& answer, const Answer& form,
                                 const Deliver& deliver, const OnFailed& onFailed) {
  try {
    if (!answer.Finished())
      throw NoAnswer(answer.error.empty() ? "no answer from the server" : answer.error);
    // Parsed once: the log, the duplicate check and the reading share the tree.
    // The parser's own message quotes the bytes it stopped at: it is never used.
    const std::optional<JSONNode> root = JSONNode::Parse(answer.body);
    const JSONNode* parsed = root ? &*root : nullptr;
    dflog::Info("Answer of " + address + ": " +
                (parsed ? api_log::RedactBody(answer.body, parsed) : api_log::DescribeUnreadable(answer.status, answer.body)));
    // Comes before the status is read, so a duplicate notice counts under any HTTP status and even
    // when the body is not JSON.
    if (form.currentSession && AlreadyLoggedIn(answer.body, parsed)) return;
    // Done before delivery, so a callback that throws still leaves the key removed.
    if (!form.idempotencyKey.empty()) std::erase(requestList, form.idempotencyKey);

    // A plain answer other than 200 may be ordinary text, such as a 404 page. Past the next line,
    // each use of *root has a value behind it.
    const bool readable = form.form == AnswerForm::Envelope || answer.status == 200;
    if (readable && !root) throw RecordError("the answer is not JSON (" + api_log::DescribeUnreadable(answer.status, answer.body) + ")");
    if (form.form == AnswerForm::Envelope) {
      const JSONNode status = (*root)["status"];
      // No "status" means refused, while one that is not a flag, such as "maybe", is an error.
      const auto ok = status.IsNull() ? std::optional<bool>(false) : status.AsBool();
      if (!ok)
        throw RecordError("the answer's \"status\" is not a flag but " + std::string(JSONNode::TypeName(status.GetType())));
      if (*ok) {
        if (deliver) deliver((*root)["data"]);
      } else if (onFailed) {
        const std::string message = (*root)["message"].Value();
        onFailed(ShownText(message.empty() ? answer.body : message));
      }
    } else if (answer.status == 200) {
      if (deliver) deliver(*root);
    } else if (onFailed) {
      onFailed(ShownText(answer.body));
    }
    // Reached only when nothing above threw.
    if (requestList.empty()) OnAllRequestsCompleted.Invoke();
  } catch (const std::exception& e) {
    dflog::Error(std::string(http::StateName(answer.state)) + ": " + address + ": " + e.what());
    // An answer that arrived but could not be handled goes to onFailed even when mustResponse is
    // set.
    if (form.mustResponse && !answer.Finished()) {
      if (form.onNoAnswer) {
        form.onNoAnswer();
      } else {
        OnFailedConnectToBackend.Invoke();
      }
    } else if (onFailed) {
      // The details are in the log; the caller may show this text to the player.
      try {
        // The inner try logs a standard exception from the callback and keeps it from leaving the
        // handler.
        onFailed(Localize(kUnreadableAnswerText));
      } catch (const std::exception& again) {
        dflog::Error(std::string("failure callback failed: ") + again.what());
      }
    }
  }
}
