// The API client against a game server that answers with hostile bodies, over
// real sockets: each answer ends in a clear outcome for the caller, the process
// stays up, the answer is never held beyond its cap and the log gets at most a
// bounded line of it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_manager.h"
#include "client/api/log_redaction.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "tests/api_support/fake_api_environment.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/fakes/poll_until.h"
#include "client/services/localized_text.h"

namespace {

using fakes::ScriptedReply;
using namespace std::chrono_literals;

// Builds an answer whose data is that many arrays inside each other; a depth of 2 gives
// {"status":true,"data":[[]]}. The outer object adds one more level to the depth.
std::string Nested(std::size_t depth) {
  return R"({"status":true,"data":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Starts a raw response but leaves the headers open: the caller adds the length or encoding header
// and the blank line that ends them, which lets a case declare a length that doesn't match its
// body.
std::string Head(std::string_view extra) { return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + std::string(extra); }

std::vector<std::string> OneByteEach(const std::string& text) {
  std::vector<std::string> pieces;
  for (char c : text) pieces.emplace_back(1, c);
  return pieces;
}

// The API client against its own loopback server.
struct Loopback {
  fakes::FakeGameServer server;
  GlobalSettings settings = [this] {
    GlobalSettings s;
    s.DEV_SERVER_BASEURL = server.BaseUrl() + "/api";
    return s;
  }();
  FakeApiEnvironment env = [] {
    FakeApiEnvironment e;
    e.dataPath = "/nonexistent";
    return e;
  }();
  http::CurlHttpClient client;
  APIManager api{client, env, settings};
};

// While both fields are empty the call is still open; the polling below stops as soon as either is
// set.
struct Outcome {
  std::optional<Callback::Wallet> wallet;
  std::optional<std::string> failure;
};

TEST(HostileAnswers, EachEndsInAClearOutcomeWithoutACrashOrAnUnboundedRead) {
  constexpr std::size_t kCap = 64 * 1024;
  // The message alone is 262144 bytes, four times the cap of 65536. The chunked case sends the
  // same amount, 0x40000 spaces, but with no length announced, so it can be stopped just by
  // counting what arrives.
  const std::string big = R"({"status":true,"message":")" + std::string(kCap * 4, 'x') + R"(","data":{}})";
  // This is 36 bytes long, the length the drip-fed case declares. With its headers that answer has
  // 107 pieces sent 40 ms apart, over 4 seconds in all, so the 1500 ms limit ends it although data
  // never stops arriving.
  const std::string body = R"({"status":true,"data":{"balance":5}})";
  struct Case {
    const char* name;
    ScriptedReply reply;
    std::optional<double> balance;  // read; else the caller's failure callback runs
  };
  // Nesting just within the limit may parse, but its data is an array without a balance, so it
  // still fails. The truncated answer declares 100 bytes and sends 20; the one closed midway
  // announces a chunk of hex 50, or 80 bytes, and sends 9.
  const Case cases[] = {
      {"nested 100000 deep", ScriptedReply::Json(Nested(100'000)), std::nullopt},
      {"nested just within the limit", ScriptedReply::Json(Nested(JSONNode::kMaxDepth - 1)), std::nullopt},
      {"longer than the cap, with a length", ScriptedReply::Json(big), std::nullopt},
      {"longer than the cap, chunked",
       ScriptedReply::RawBytes({Head("Transfer-Encoding: chunked\r\n\r\n"), "40000\r\n" + std::string(0x40000, ' '),
                                "\r\n0\r\n\r\n"}),
       std::nullopt},
      {"truncated", ScriptedReply::RawBytes({Head("Content-Length: 100\r\n\r\n") + body.substr(0, 20)}),
       std::nullopt},
      {"closed mid-answer", ScriptedReply::RawBytes({Head("Transfer-Encoding: chunked\r\n\r\n") + "50\r\n{\"status\""}),
       std::nullopt},
      {"not JSON", ScriptedReply::Text("<html>Sign in to the hotel wifi</html>"), std::nullopt},
      {"a needed field of the wrong type", ScriptedReply::Json(R"({"status":true,"data":{"balance":{"x":1}}})"),
       std::nullopt},
      {"status of the wrong type", ScriptedReply::Json(R"({"status":{"ok":1},"data":{"balance":5}})"), std::nullopt},
      {"invalid UTF-8", ScriptedReply::Json("{\"status\":true,\"data\":{\"currency\":\"\xff\xfe\"}}"), std::nullopt},
      {"drip-fed past the time-out",
       ScriptedReply::RawBytes(OneByteEach(Head("Content-Length: 36\r\n\r\n") + body), 40ms), std::nullopt},
      {"other fields of the wrong type are left at their defaults",
       ScriptedReply::Json(R"({"status":true,"data":{"balance":"12.5","currency":7,"brandWallet":{"x":1}}})"), 12.5},
  };

  dflog::SetConsoleEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and client for each case, so a connection broken by one answer can't affect the
    // next.
    Loopback loopback;
    loopback.api.maxAnswerBytes = kCap;
    loopback.api.totalTimeout = 1500ms;
    loopback.server.SetFallback([&](const fakes::RecordedRequest&) { return c.reply; });

    dflog::Capture log;
    Outcome outcome;
    loopback.api.GetBalance([&](const Callback::Wallet& w) { outcome.wallet = w; },
                            [&](const std::string& text) { outcome.failure = text; });
    // The assert fails if neither callback runs, so an answer that leaves the caller waiting
    // counts as a failure as well.
    ASSERT_TRUE(
        fakes::PollUntil([&] { loopback.client.Poll(); }, [&] { return outcome.wallet || outcome.failure; }));

    if (c.balance) {
      // Applies to the last case: the text "12.5" is read as a number and the currency 7 as text,
      // while the brandWallet of the wrong kind costs a warning and not the whole answer.
      ASSERT_TRUE(outcome.wallet);
      EXPECT_DOUBLE_EQ(outcome.wallet->balance, *c.balance);
      EXPECT_EQ(outcome.wallet->currency, "7");
      EXPECT_TRUE(log.Contains(dflog::Level::Warning, "field 'brandWallet'"));
    } else {
      ASSERT_TRUE(outcome.failure);
      EXPECT_EQ(*outcome.failure, Localize(APIHandler::kUnreadableAnswerText)) << "no parser internals for the player";
    }
    // Allows the logged part of the body plus 512 bytes for the rest of the line, such as the
    // address and the wording around it.
    for (const auto& line : log.Lines())
      EXPECT_LT(line.text.size(), api_log::kLoggedBodyBytes + 512) << "a logged answer is a bounded prefix";
  }
}

TEST(HostileAnswers, ARefusalWithALongBodyHandsOnlyItsBeginning) {
  Loopback loopback;
  loopback.server.SetFallback([](const fakes::RecordedRequest&) {
    return ScriptedReply::Json(R"({"status":false,"message":")" + std::string(100'000, 'y') + R"("})");
  });
  std::optional<std::string> failure;
  loopback.api.GetBalance({}, [&](const std::string& text) { failure = text; });
  ASSERT_TRUE(fakes::PollUntil([&] { loopback.client.Poll(); }, [&] { return failure.has_value(); }));
  // The server's message has 100000 characters. The caller still gets its beginning, so a normal
  // short refusal stays readable, but a screen showing it never has to lay out the whole text.
  EXPECT_LT(failure->size(), 300u);
  EXPECT_TRUE(failure->starts_with("yyyy"));
}

}  // namespace
