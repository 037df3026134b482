// Any bytes as the game server's answer: the frame reads them into the records
// the client asks for and reaches exactly one outcome, without faults.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/api/api_manager.h"
#include "client/api/fake_api_environment.h"
#include "platform/log/log.h"
#include "tests/fake_http/fake_http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string body(reinterpret_cast<const char*>(data), size);
  http::FakeHttpClient client;
  // Every request gets the same body with a success reply, so the five calls below differ only in
  // the record they read from it.
  client.SetScript([&](const http::Request&) { return http::FakeReply::Ok(body); });
  FakeApiEnvironment env;
  env.dataPath = "/nonexistent";
  GlobalSettings settings;
  APIManager api(client, env, settings);

  // Success and failure raise the same counter, so a call that reports twice or not at all shows
  // up in the total.
  int outcomes = 0;
  auto failed = [&](const std::string&) { ++outcomes; };
  api.GetBalance([&](const Callback::Wallet&) { ++outcomes; }, failed);
  api.GetLeaderboardData(MatchType::pwf, "", "points", "", "", [&](const auto&) { ++outcomes; }, failed);
  api.GetLastPlayedMatchDetails("m", "t", [&](const APIResponse::RecentMatch&) { ++outcomes; }, failed);
  api.UploadData({}, [&](const APIHandler::Request&) { ++outcomes; }, failed);
  api.GetCheckPlayableTable("t", [&](const CheckPlayableResponse&) { ++outcomes; }, failed);
  // Delivers the outstanding replies; the count means nothing before this.
  client.Drain();

  const bool loggedOut = env.logoutsArmed > 0;
  if (!loggedOut && outcomes != 5) std::abort();
  // An answer that arms a logout must silence all five calls, not just some of them.
  if (loggedOut && outcomes != 0) std::abort();

  // Walks keys and indexes the body may not have; only surviving the walk matters, so the value is
  // dropped.
  if (auto node = JSONNode::Parse(body)) (void)(*node)["data"][0]["x"][7].Value();
  return 0;
}
