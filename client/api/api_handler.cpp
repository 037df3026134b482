#include "client/api/api_handler.h"

#include <stdexcept>

#include "client/api/log_redaction.h"
#include "platform/log/log.h"

engine::Event<> APIHandler::OnConnectionFailed;

namespace {

class NoAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

JSONNode ParseAnswer(const std::string& body) {
  std::string error;
  auto node = JSONNode::Parse(body, &error);
  if (!node) throw RecordError("the answer is not JSON: " + error);
  return *node;
}

}  // namespace

bool APIHandler::MentionsDuplicateLogin(std::string_view body) {
  constexpr std::string_view kMarker = "already logged in";
  if (auto node = JSONNode::Parse(body)) return (*node)["message"].Value().find(kMarker) != std::string::npos;
  return body.find(kMarker) != std::string_view::npos;
}

bool APIHandler::AlreadyLoggedIn(std::string_view body) {
  if (!MentionsDuplicateLogin(body)) return false;
  dflog::Error("The account is active on another device");
  OnAlreadyLogin.Invoke();
  OnRequestFailed.Invoke(std::string(kDuplicateLoginText));
  return true;
}

void APIHandler::WaitForResponse(const std::string& address, const http::Response& answer, const Answer& form,
                                 const Deliver& deliver, const OnFailed& onFailed) {
  try {
    if (!answer.Finished())
      throw NoAnswer(answer.error.empty() ? "no answer from the server" : answer.error);
    dflog::Info("Answer of " + address + ": " + api_log::RedactBody(answer.body));
    if (AlreadyLoggedIn(answer.body)) return;
    if (!form.idempotencyKey.empty()) std::erase(requestList, form.idempotencyKey);

    if (form.form == AnswerForm::Envelope) {
      const JSONNode root = ParseAnswer(answer.body);
      const JSONNode status = root["status"];
      const auto ok = status.IsNull() ? std::optional<bool>(false) : status.AsBool();
      if (!ok) throw RecordError("the answer's \"status\" is not a flag: " + status.ToString());
      if (*ok) {
        if (deliver) deliver(root["data"]);
      } else if (onFailed) {
        const std::string message = root["message"].Value();
        onFailed(message.empty() ? answer.body : message);
      }
    } else if (answer.status == 200) {
      const JSONNode root = ParseAnswer(answer.body);
      if (deliver) deliver(root);
    } else if (onFailed) {
      onFailed(answer.body);
    }
    if (requestList.empty()) OnAllRequestsCompleted.Invoke();
  } catch (const std::exception& e) {
    dflog::Error(std::string(http::StateName(answer.state)) + ": " + address + ": " + e.what());
    if (form.mustResponse && !answer.Finished()) {
      if (form.onNoAnswer) {
        form.onNoAnswer();
      } else {
        OnFailedConnectToBackend.Invoke();
      }
    } else if (onFailed) {
      try {
        onFailed(e.what());
      } catch (const std::exception& again) {
        dflog::Error(std::string("failure callback failed: ") + again.what());
      }
    }
  }
}
