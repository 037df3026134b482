/*
 * Turns endpoint descriptions into HTTP requests, sends them, and routes the answers to callbacks,
 * dialogs and session state. Build shapes a request; SendRaw passes its answer to the shared
 * handler, while SendDirect reads the JSON itself. Both stamp the request with the session
 * counter, so a late answer from a replaced session can be told from a current one. Match results
 * take a third path: kept in the outbox before sending, removed once accepted, otherwise sent
 * again after a pause. Answer and timer callbacks hold a weak reference to the manager and do
 * nothing once it is gone.
 */
#include "client/api/api_manager.h"

#include <algorithm>

#include "client/api/data_saver.h"
#include "client/api/engine_api_environment.h"
#include "client/api/idempotency_key.h"
#include "client/api/log_redaction.h"
#include "platform/engine/runtime.h"
#include "platform/http/default_client.h"
#include "platform/http/url.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"


namespace {

// Pauses between sends of kept results: they grow, and stop growing at the last.
constexpr double kResendPauses[] = {5, 15, 60, 300};

}  // namespace

// Any setting other than PROD selects the DEV server.
static API::Server ServerOf(const GlobalSettings& settings) {
  return settings.server == GlobalSettings::BACKEND::PROD ? API::Server::PROD : API::Server::DEV;
}

// The owned client and environment are declared first in the class, so they exist before http_ and
// environment_ bind to them. Moving those members below the references would break this.
APIManager::APIManager()
    : ownedClient_(http::MakeDefaultClient()),
      ownedEnvironment_(std::make_unique<EngineApiEnvironment>()),
      _api(ServerOf(GlobalSettings::Instance()), GlobalSettings::Instance()),
      http_(*ownedClient_),
      environment_(*ownedEnvironment_),
      settings_(GlobalSettings::Instance()) {
  SetUp();
}

// Takes references without ownership, so the client, environment and settings must outlive the
// manager. ownedClient_ stays null here, which leaves polling to the caller.
APIManager::APIManager(http::HttpClient& client, ApiEnvironment& environment, const GlobalSettings& settings)
    : _api(ServerOf(settings), settings), http_(client), environment_(environment), settings_(settings) {
  SetUp();
}

void APIManager::SetUp() {
  DataSaver::SetPersistentDataPath(environment_.PersistentDataPath());
  dflog::Info(settings_.server == GlobalSettings::BACKEND::PROD ? "PROD" : "DEV");

  // This event is static and outlives any one manager, so its id is kept for the destructor to
  // unsubscribe. The listeners below sit on the manager's own handler and need no such id.
  connectionFailedSubscription_ = APIHandler::OnConnectionFailed.AddListener([this] {
    HideLoading();
    if (!environment_.IsNoInternetShowing())
      environment_.ShowInformation(
          {Localize("Api.ConnectionError"), Localize("Api.NoResponse"), Localize("Ui.Ok"), {}});
  });
  aPIHandler.OnAlreadyLogin.AddListener([this] { environment_.ClearWidgets(); });
  aPIHandler.OnFailedConnectToBackend.AddListener([this] {
    HideLoading();
    environment_.ForceCloseLoading();
    // Outside the splash scene no dialog appears here; callers that must report the failure get it
    // through their own callbacks, as FailOnNoAnswer arranges.
    if (environment_.ActiveSceneName() == "Splash")
      environment_.ShowInformation({Localize("Api.RequestError"), Localize("Api.BackendFailed"), Localize("Ui.Ok"), {}});
  });
  aPIHandler.OnAllRequestsCompleted.AddListener([this] { HideLoading(); });
  aPIHandler.OnRequestFailed.AddListener([this](const std::string& text) {
    environment_.LogOutOnNextLoginState();
    environment_.ForceCloseLoading();
    environment_.ShowInformation(
        {Localize("Api.DuplicateLogin"), text, Localize("Ui.Ok"), [this] { environment_.SetGameState(api_state::TAVRINLOGIN); }});
  });
}

void APIManager::Awake() {
  Singleton<APIManager>::Awake();
  // The listener captures a bare pointer to the manager, so OnDestroy has to remove it before the
  // object is freed.
  if (ownedClient_) pollListener_ = GetRuntime().onPoll.AddListener([this] { ownedClient_->Poll(); });
}

void APIManager::OnDestroy() {
  // Zero means no listener is attached, as with a caller's client, and resetting the id makes a
  // second call harmless.
  if (pollListener_) GetRuntime().onPoll.RemoveListener(pollListener_);
  pollListener_ = 0;
}

APIManager::~APIManager() { APIHandler::OnConnectionFailed.RemoveListener(connectionFailedSubscription_); }

void APIManager::SetToken(std::string value) {
  // Moving the counter marks requests still in flight as belonging to the previous session, even
  // if the new token has the same text.
  ++sessionEpoch;
  token = std::move(value);
  // The bare token too: it must not reach a log line in any form.
  if (token.size() > 2) dflog::AddSecret(token.substr(2));
}

void APIManager::ResetToken() {
  ++sessionEpoch;
  token.clear();
}

void APIManager::HideLoading() { environment_.RemoveLoading(""); }

http::Request APIManager::GetBasicRequest(std::string_view address, http::Method method) const {
  http::Request request;
  request.method = method;
  request.url = std::string(address);
  request.SetHeader("Authorization", token);
  request.SetHeader("Content-Type", std::string(http::kJsonContentType));
  if (!_publicIP.empty()) request.SetHeader("ip", _publicIP);
  request.connectTimeout = connectTimeout;
  request.totalTimeout = totalTimeout;
  request.maxAnswerBytes = maxAnswerBytes;
  return request;
}

// An empty Body has kind None, so the request goes out without a body.
http::Request APIManager::Build(const Endpoint& endpoint, const std::string& suffix) const {
  return Build(endpoint, suffix, Body{});
}

http::Request APIManager::Build(const Endpoint& endpoint, const std::string& suffix, Body body,
                                std::string idempotencyKey) const {
  // An endpoint without a path takes the suffix as the whole address, which is how SendRequest
  // passes its url. Otherwise the suffix is appended as it stands, so callers must encode values
  // beforehand.
  const std::string address = endpoint.path.empty() ? suffix : _api.GetFullURL(endpoint.path) + suffix;
  http::Request request;
  request.method = endpoint.method;
  request.url = address;
  switch (endpoint.shape) {
    case Shape::Manager:
      // Replaces the whole request, so anything set on it before this switch is lost for this
      // shape; common settings belong after the switch.
      request = GetBasicRequest(address, endpoint.method);
      break;
    case Shape::Frame:
      request.SetHeader("Authorization", token);
      request.SetHeader("Content-Type", std::string(http::kJsonContentType));
      break;
    case Shape::Bare:
      request.SetHeader("Authorization", token);
      break;
    case Shape::NoHeaders:
      break;
    case Shape::Gateway:
      request.SetHeader("token", settings_.wassengerToken);
      request.SetHeader("Content-Type", std::string(http::kJsonContentType));
      break;
    case Shape::ContentOnly:
      request.SetHeader("Content-Type", std::string(http::kJsonContentType));
      break;
  }
  request.connectTimeout = connectTimeout;
  request.totalTimeout = totalTimeout;
  request.maxAnswerBytes = maxAnswerBytes;
  switch (body.kind) {
    case Body::Kind::None:
      break;
    case Body::Kind::Json:
      // Frame requests with a JSON body carry the key inside that body. An empty key gets a fresh
      // one, so a retry of the same action must pass its first key again.
      if (endpoint.shape == Shape::Frame)
        body.json.Set("idempotentKey", idempotencyKey.empty() ? NewIdempotencyKey() : std::move(idempotencyKey));
      request.body = body.json.ToString();
      break;
    case Body::Kind::Form:
      request.SetForm(body.form);
      break;
    case Body::Kind::Raw:
      request.body = std::move(body.raw);
      break;
  }
  return request;
}

void APIManager::SendRaw(const Endpoint& endpoint, http::Request request, APIHandler::Deliver deliver,
                         OnFailed onFailed, std::function<void()> onNoAnswer) {
  dflog::Info(api_log::DescribeRequest(request, endpoint.logBody));
  APIHandler::Answer answer;
  answer.form = endpoint.answer == Answering::Plain ? APIHandler::AnswerForm::Plain : APIHandler::AnswerForm::Envelope;
  answer.mustResponse = endpoint.mustResponse;
  if (endpoint.keyed) answer.idempotencyKey = std::string(endpoint.path);
  answer.onNoAnswer = std::move(onNoAnswer);
  std::weak_ptr<bool> alive = alive_;
  // Copied now because the request is moved into Send below.
  const std::string address = request.url;
  // Must be read before sending: for a log-in this advances the counter first, so the log-in's own
  // answer carries the new number.
  const std::uint64_t epoch = SessionFor(endpoint);
  http_.Send(std::move(request), [this, alive, address, epoch, answer = std::move(answer), deliver = std::move(deliver),
                                  onFailed = std::move(onFailed)](const http::Response& response) mutable {
    if (alive.expired()) return;
    // Compared when the answer arrives, not when the request leaves, since the session may change
    // in between.
    answer.currentSession = epoch == sessionEpoch;
    aPIHandler.WaitForResponse(address, response, answer, deliver, onFailed);
  });
}

void APIManager::SendDirect(const Endpoint& endpoint, http::Request request, Then then, std::function<void()> unanswered) {
  dflog::Info(api_log::DescribeRequest(request, endpoint.logBody));
  std::weak_ptr<bool> alive = alive_;
  const bool warn = endpoint.warnOnMissing;
  const std::string address = request.url;
  const std::uint64_t epoch = SessionFor(endpoint);
  http_.Send(std::move(request), [this, alive, warn, address, epoch, then = std::move(then),
                                   unanswered = std::move(unanswered)](const http::Response& response) {
    if (alive.expired()) return;
    if (!response.Finished()) {
      if (warn) dflog::Warning("No answer from " + address + ": " + response.error);
      if (unanswered) unanswered();
      return;
    }
    const auto root = JSONNode::Parse(response.body);
    dflog::Info("Answer of " + address + ": " +
                (root ? api_log::RedactBody(response.body, &*root) : api_log::DescribeUnreadable(response.status, response.body)));
    // Runs before the unreadable-answer check, so a duplicate log-in notice is also caught in a
    // body that is not JSON. An answer from an older session skips it and cannot log the new
    // session out.
    if (epoch == sessionEpoch && AlreadyLoggedIn(response.body, root ? &*root : nullptr)) return;
    if (!root) {
      dflog::Warning("The answer of " + address + " is not JSON");
      if (unanswered) unanswered();
      return;
    }
    // Stored before the callback runs, so the callback can read it; the next direct answer
    // overwrites it.
    message = (*root)["message"].Value();
    if (root->Has("status")) {
      if ((*root)["status"].AsBool().value_or(false)) {
        dflog::Info(message);
      } else {
        dflog::Warning(message);
      }
    }
    try {
      // An exception from the callback stops here and is logged, and unanswered is not run for it,
      // because a readable answer did come.
      if (then) then(*root);
    } catch (const std::exception& e) {
      dflog::Error("Handling the answer of " + address + " failed: " + e.what());
    }
  });
}

// A log-in replaces the session (the server ends the old token as it answers): the
// requests still out under the old one belong to it.
std::uint64_t APIManager::SessionFor(const Endpoint& endpoint) {
  // With the counter at 4, a log-in makes it 5 and is stamped 5; requests already out keep 4 and
  // no longer match.
  if (endpoint.path == API::Login) ++sessionEpoch;
  return sessionEpoch;
}

bool APIManager::AlreadyLoggedIn(std::string_view body) {
  const auto node = JSONNode::Parse(body);
  return AlreadyLoggedIn(body, node ? &*node : nullptr);
}

// Returns true when the notice was found and handled, and the caller must then stop processing the
// answer. A null parsed means the body was not readable JSON.
bool APIManager::AlreadyLoggedIn(std::string_view body, const JSONNode* parsed) {
  if (!APIHandler::MentionsDuplicateLogin(body, parsed)) return false;
  dflog::Error("The account is active on another device");
  environment_.LogOutOnNextLoginState();
  environment_.ForceCloseLoading();
  environment_.ShowInformation({Localize("Api.DuplicateLogin"), Localize(APIHandler::kDuplicateLoginText), Localize("Ui.Ok"),
                                [this] { environment_.SetGameState(api_state::TAVRINLOGIN); }});
  return true;
}

std::function<void()> APIManager::FailOnNoAnswer(OnFailed onFailed) {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive, onFailed = std::move(onFailed)] {
    if (alive.expired()) return;
    // The shared event clears the loading state first, then the caller hears its failure.
    aPIHandler.OnFailedConnectToBackend.Invoke();
    if (onFailed) onFailed(Localize(APIHandler::kUnreadableAnswerText));
  };
}

APIManager::Body APIManager::KeyedPairs(const TextPairs& pairs, std::string actionKey) const {
  JSONNode object = JSONNode::MakeObject();
  for (const auto& [key, value] : pairs) object.Set(key, value);
  // Set after the caller's pairs. An empty actionKey yields a new key per call, so two calls
  // without one count as separate actions.
  object.Set("idempotentKey", actionKey.empty() ? NewIdempotencyKey() : std::move(actionKey));
  return Body::Json(std::move(object));
}

APIManager::Body APIManager::Fields(const ValuePairs& pairs) {
  JSONNode object = JSONNode::MakeObject();
  for (const auto& [key, value] : pairs) object.Set(key, value);
  return Body::Json(std::move(object));
}

std::string APIManager::DeviceUid() const {
  // Device id "device7" with build 120 gives "device7.120".
  return environment_.DeviceUniqueId() + "." + std::to_string(environment_.BuildCode());
}

// --- Kept match results ---

void APIManager::SubmitResult(const MatchEndData& matchData, APIHandler::Deliver deliver, OnFailed onFailed,
                              bool background) {
  // Read once and captured below, so the result is removed under the player it was kept for even
  // if another logs in meanwhile.
  const std::string player = environment_.LocalPlayerId();
  // Keeping comes before sending, so a lost answer or a shutdown in between still leaves the
  // result to send again.
  outbox_.Keep(player, matchData);
  http::Request request = Build(endpoints::UpdateOneOnOneMatch, "", Body::Json(WriteRecord(matchData)));
  dflog::Info(api_log::DescribeRequest(request, true));
  environment_.RecordErrorLogValue("MatchEndData", api_log::RedactBody(request.body));

  APIHandler::Answer answer;
  answer.form = APIHandler::AnswerForm::Envelope;
  answer.mustResponse = true;
  std::weak_ptr<bool> alive = alive_;
  answer.onNoAnswer = [this, alive, onFailed, background] {
    if (alive.expired()) return;
    dflog::Warning("The match result got no answer; it is kept and sent again later");
    // A resend stays silent; the player sees no dialog for a retry they did not start.
    if (background) return;
    aPIHandler.OnFailedConnectToBackend.Invoke();
    if (onFailed) onFailed(Localize("Api.BackendFailed"));
  };
  const std::string address = request.url;
  // matchData is a reference that may be gone when the answer comes, so the id is copied.
  const std::string matchId = matchData.matchId;
  http_.Send(std::move(request), [this, alive, address, player, matchId, answer = std::move(answer),
                                  deliver = std::move(deliver), onFailed](const http::Response& response) {
    if (alive.expired()) return;
    // Only the server's acceptance (a 2xx envelope whose "status" is true) settles
    // the result. Anything else - no answer, a refusal, a page of a captive
    // portal, a duplicate log-in - keeps it for the next try.
    bool accepted = false;
    // Captures locals by reference, so it is valid only during this callback and must not be
    // stored.
    auto settle = [&](const JSONNode& data) {
      // A deliverable envelope is not enough: with status 500 the data still reaches deliver, but
      // the result stays kept.
      accepted = response.status >= 200 && response.status < 300;
      if (accepted) {
        outbox_.Remove(player, matchId);
        // One acceptance shows the server is reachable, so the next miss starts again from the
        // shortest pause.
        resendAttempts_ = 0;
      }
      if (deliver) deliver(data);
    };
    aPIHandler.WaitForResponse(address, response, answer, settle, onFailed);
    if (!accepted) ScheduleResend();
  });
}

void APIManager::ResendPendingResults() {
  // Results go out only under their own player's session.
  if (token.empty()) return;
  for (const MatchEndData& result : outbox_.Pending(environment_.LocalPlayerId())) {
    dflog::Info("Sending the kept result of match " + result.matchId);
    SubmitResult(result, {}, {}, /*background=*/true);
  }
}

void APIManager::ScheduleResend() {
  // Several results can fail in one round; the first starts the timer and the rest share it, so
  // the attempt count grows once per round.
  if (resendScheduled_) return;
  resendScheduled_ = true;
  constexpr std::size_t kLast = std::size(kResendPauses) - 1;
  // Attempts 0, 1, 2 and 3 wait 5, 15, 60 and 300 seconds; attempt 9 is capped to index 3 and also
  // waits 300.
  const double pause = kResendPauses[std::min<std::size_t>(static_cast<std::size_t>(resendAttempts_), kLast)];
  ++resendAttempts_;
  std::weak_ptr<bool> alive = alive_;
  environment_.After(pause, [this, alive] {
    if (alive.expired()) return;
    // Cleared before resending; otherwise a miss in this round would find the flag set and no
    // further timer would start.
    resendScheduled_ = false;
    ResendPendingResults();
  });
}
