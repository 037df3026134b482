#include "platform/phone/http_push_client.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/log/log.h"

namespace phone {

struct HttpPushClient::State {
  HttpPushClient* owner = nullptr;
  std::shared_ptr<http::HttpClient> http;
  ServiceUrl url;
  std::chrono::milliseconds pollEvery;
  std::string service;  // read at Create
  std::string appId;
  std::string token;
  bool registering = false;
  bool polling = false;
  std::uint64_t lastSeq = 0;
  std::set<std::string> topics;  // subscribed again under a fresh token
  std::vector<std::function<void(std::optional<std::string>)>> waiting;  // token requests
  std::chrono::steady_clock::time_point nextTry{};
  std::chrono::milliseconds backoff{0};

  void RaiseToken(std::string t) { owner->Raise(std::move(t)); }
  void RaiseMessage(PushMessage m) { owner->Deliver(std::move(m)); }
  void Failed(std::chrono::steady_clock::time_point now) {
    backoff = std::min<std::chrono::milliseconds>(std::chrono::seconds(30), std::max(backoff * 2, pollEvery));
    nextTry = now + backoff;
  }
};

namespace {

using State = HttpPushClient::State;

http::Request Call(const State& s, http::Method method, const std::string& path, std::string body = {}) {
  http::Request request;
  request.method = method;
  request.url = s.service + path;
  if (!s.token.empty()) request.SetHeader("Push-Token", s.token);
  if (!body.empty()) {
    request.SetHeader("Content-Type", "application/json");
    request.SetBody(std::move(body));
  }
  request.totalTimeout = std::chrono::seconds(15);
  return request;
}

void SendSubscription(const std::shared_ptr<State>& s, const std::string& topic);

void Register(const std::shared_ptr<State>& s) {
  if (s->registering || s->service.empty()) return;
  s->registering = true;
  std::weak_ptr<State> weak = s;
  s->http->Send(Call(*s, http::Method::Post, "/devices", nlohmann::json{{"appId", s->appId}}.dump()),
                [weak](const http::Response& r) {
                  const auto s = weak.lock();
                  if (!s || !s->owner) return;
                  s->registering = false;
                  const auto body = nlohmann::json::parse(r.body, nullptr, false);
                  const std::string token =
                      r.Finished() && r.status == 200 && body.is_object() ? body.value("token", "") : "";
                  auto waiting = std::move(s->waiting);
                  s->waiting.clear();
                  if (token.empty()) {
                    dflog::Warning("push: the device could not register: " +
                                   (r.Finished() ? "status " + std::to_string(r.status) : r.error));
                    s->Failed(std::chrono::steady_clock::now());
                    for (auto& done : waiting) done(std::nullopt);
                    return;
                  }
                  dflog::AddSecret(token);
                  s->token = token;
                  s->lastSeq = 0;
                  s->backoff = std::chrono::milliseconds(0);
                  s->nextTry = {};
                  for (const std::string& topic : s->topics) SendSubscription(s, topic);
                  for (auto& done : waiting) done(token);
                  s->RaiseToken(token);
                });
}

void SendSubscription(const std::shared_ptr<State>& s, const std::string& topic) {
  std::weak_ptr<State> weak = s;
  const std::string sentWith = s->token;
  s->http->Send(Call(*s, http::Method::Post, "/subscriptions", nlohmann::json{{"topic", topic}}.dump()),
                [weak, topic, sentWith](const http::Response& r) {
                  const auto s = weak.lock();
                  if (!s || !s->owner) return;
                  if (r.Finished() && r.status == 200) return;
                  dflog::Warning("push: subscription to " + topic + " failed: " +
                                 (r.Finished() ? "status " + std::to_string(r.status) : r.error));
                  // The service forgot this device: a fresh token subscribes every topic again.
                  if (r.Finished() && r.status == 401 && s->token == sentWith) {
                    s->token.clear();
                    Register(s);
                  }
                });
}

void Fetch(const std::shared_ptr<State>& s) {
  s->polling = true;
  std::weak_ptr<State> weak = s;
  const std::string sentWith = s->token;
  s->http->Send(Call(*s, http::Method::Get, "/messages?after=" + std::to_string(s->lastSeq)),
                [weak, sentWith](const http::Response& r) {
                  const auto s = weak.lock();
                  if (!s || !s->owner) return;
                  s->polling = false;
                  const auto now = std::chrono::steady_clock::now();
                  if (s->token != sentWith) return;
                  if (r.Finished() && r.status == 401) {
                    s->token.clear();
                    Register(s);
                    return;
                  }
                  const auto body = nlohmann::json::parse(r.body, nullptr, false);
                  if (!r.Finished() || r.status != 200 || !body.is_object() || !body.contains("messages") ||
                      !body["messages"].is_array()) {
                    s->Failed(now);
                    return;
                  }
                  s->backoff = std::chrono::milliseconds(0);
                  s->nextTry = now + s->pollEvery;
                  for (const auto& m : body["messages"]) {
                    if (!m.is_object() || !m.contains("seq") || !m["seq"].is_number_unsigned()) continue;
                    const std::uint64_t seq = m["seq"].get<std::uint64_t>();
                    if (seq <= s->lastSeq) continue;
                    s->lastSeq = seq;
                    PushMessage message;
                    if (m.contains("from") && m["from"].is_string()) message.from = m["from"].get<std::string>();
                    if (m.contains("to") && m["to"].is_string()) message.to = m["to"].get<std::string>();
                    if (m.contains("data") && m["data"].is_object())
                      for (const auto& [key, value] : m["data"].items())
                        if (value.is_string()) message.data[key] = value.get<std::string>();
                    s->RaiseMessage(std::move(message));
                  }
                });
}

}  // namespace

HttpPushClient::HttpPushClient(Poster toMainLoop, std::shared_ptr<http::HttpClient> http, ServiceUrl url,
                               std::chrono::milliseconds pollEvery)
    : PushClient(std::move(toMainLoop)), state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->http = std::move(http);
  state_->url = std::move(url);
  state_->pollEvery = pollEvery;
}

HttpPushClient::~HttpPushClient() { state_->owner = nullptr; }

void HttpPushClient::Create(std::string appId) {
  state_->appId = std::move(appId);
  state_->service = state_->url ? state_->url() : std::string();
  while (!state_->service.empty() && state_->service.back() == '/') state_->service.pop_back();
}

void HttpPushClient::CheckDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (!state_->http || state_->service.empty()) status = DependencyStatus::UnavailableMissing;
  else if (state_->appId.empty()) status = DependencyStatus::UnavailableInvalid;
  Post([done = std::move(done), status] { done(status); });
}

void HttpPushClient::RequestToken(std::function<void(std::optional<std::string>)> done) {
  if (!state_->token.empty()) {
    Post([done = std::move(done), token = state_->token] { done(token); });
    return;
  }
  state_->waiting.push_back(std::move(done));
  Register(state_);
}

void HttpPushClient::DoSubscribe(std::string topic) {
  state_->topics.insert(topic);
  if (!state_->token.empty()) SendSubscription(state_, topic);
}

void HttpPushClient::Tick(std::chrono::steady_clock::time_point now) {
  State& s = *state_;
  if (s.service.empty() || s.registering || s.polling || now < s.nextTry) return;
  if (s.token.empty()) {
    // Only once someone asked for a token: a client nobody set up stays quiet.
    if (!s.appId.empty()) Register(state_);
    return;
  }
  Fetch(state_);
}

}  // namespace phone
