// The curl backend end to end, over real sockets against the loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/http/curl_http_client.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/fakes/poll_until.h"

namespace {

using fakes::ScriptedReply;
using http::RequestState;

class CurlClient : public ::testing::Test {
 protected:
  // Polls like the main loop does until the completion ran (bounded, never hangs).
  http::Response Run(http::Request request) {
    std::optional<http::Response> got;
    client.Send(std::move(request), [&](const http::Response& r) { got = r; });
    PollUntil([&] { return got.has_value(); });
    // If the time ran out there is no response to return, so a made-up one with a telling error
    // text lets the caller's checks fail in a readable way.
    return got.value_or(http::Response{RequestState::Initial, 0, "never completed", {}, {}});
  }

  // Reports a timeout as a failed expectation but returns to the test, so callers must cope with a
  // condition that still does not hold.
  template <typename Done>
  void PollUntil(Done done) {
    EXPECT_TRUE(fakes::PollUntil([&] { client.Poll(); }, done));
  }

  http::Request To(http::Method method, std::string path) {
    http::Request r;
    r.method = method;
    r.url = server.BaseUrl() + path;
    return r;
  }

  // Declared before the client, so it is destroyed after it: the client never outlives the server
  // it may still be talking to.
  fakes::FakeGameServer server;
  http::CurlHttpClient client;
};

// Sends each method through the fallback, which answers any path, and compares what the server
// recorded with what was asked. The URL's "?count=20" must arrive as a query field, apart from the
// path "/wallet/x". The last case matters because libcurl turns a request with a body into a POST
// unless told otherwise.
TEST_F(CurlClient, SendsMethodPathHeadersAndBodyAsGiven) {
  server.SetFallback([](const fakes::RecordedRequest&) { return ScriptedReply::Json(R"({"ok":true})"); });
  struct Case {
    http::Method method;
    std::string body;
    const char* wire;
  };
  const Case cases[] = {
      {http::Method::Get, "", "GET"},
      {http::Method::Post, R"({"a":1})", "POST"},
      {http::Method::Delete, "", "DELETE"},
      {http::Method::Get, R"({"correspondent":"KE"})", "GET"},  // a GET that carries a body
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    // Each case expects exactly one request, so those of the case before have to go.
    server.ClearRequests();
    http::Request r = To(c.method, "/wallet/x?count=20");
    r.SetHeader("Authorization", "b T1");
    r.SetHeader("Content-Type", "application/json");
    r.body = c.body;
    const http::Response answer = Run(r);
    EXPECT_EQ(answer.state, RequestState::Finished) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"ok":true})");
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto seen = server.Requests()[0];
    EXPECT_EQ(seen.method, c.wire);
    EXPECT_EQ(seen.path, "/wallet/x");
    EXPECT_EQ(seen.QueryValue("count"), "20");
    EXPECT_EQ(seen.Header("Authorization"), "b T1");
    EXPECT_EQ(seen.body, c.body);
  }
}

// By itself libcurl labels a POST body as a URL-encoded form. A JSON body sent without a header
// must therefore arrive without a Content-Type, while SetForm is expected to set one.
TEST_F(CurlClient, AddsNoContentTypeOfItsOwn) {
  server.Route("POST", "/auth/updateMobile", ScriptedReply::Json("{}"));
  http::Request r = To(http::Method::Post, "/auth/updateMobile");
  r.body = R"({"whatsapp":"1"})";
  Run(r);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Header("Content-Type"), std::nullopt);

  http::Request form = To(http::Method::Post, "/auth/forgotpassword");
  form.SetForm({{"email", "a b@x.io"}});
  Run(form);
  // Index 1, because the first request is still in the record.
  EXPECT_EQ(server.Requests()[1].Header("Content-Type"), "application/x-www-form-urlencoded");
  // The server decodes both "+" and "%20" to a space, so this holds for either way of encoding it.
  EXPECT_EQ(server.Requests()[1].FormValue("email"), "a b@x.io");
}

// No route is set, so the fallback's 404 comes back. The request counts as finished because an
// answer arrived; judging the status is left to the caller. The header is looked up in lower case
// to show that case does not matter.
TEST_F(CurlClient, AnAnswerWithAnErrorStatusIsStillAFinishedAnswer) {
  const http::Response answer = Run(To(http::Method::Get, "/nowhere"));
  EXPECT_EQ(answer.state, RequestState::Finished);
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.body, "Not Found");
  EXPECT_EQ(answer.HeaderValue("content-type"), "text/plain");
}

// Three ways to get no answer: the connection closes after the request, the server stays silent,
// and the port refuses. Silence must be told apart as TimedOut with status 0; the other two are
// Error with a text.
TEST_F(CurlClient, MissingAnswersAreFailuresTheCallerHears) {
  server.Route("GET", "/drop", ScriptedReply::Dropped());
  server.Route("GET", "/hang", ScriptedReply::NoAnswer());

  const http::Response dropped = Run(To(http::Method::Get, "/drop"));
  EXPECT_EQ(dropped.state, RequestState::Error);
  EXPECT_FALSE(dropped.error.empty());

  http::Request slow = To(http::Method::Get, "/hang");
  // Far below the ten seconds that PollUntil allows, so the client's own limit is the one that
  // ends the wait.
  slow.totalTimeout = std::chrono::milliseconds(300);
  const http::Response timedOut = Run(slow);
  EXPECT_EQ(timedOut.state, RequestState::TimedOut);
  EXPECT_EQ(timedOut.status, 0);

  server.SetAvailable(false);
  // The route for "/drop" plays no part here: with the listener closed the request does not reach
  // the server.
  const http::Response refused = Run(To(http::Method::Get, "/drop"));
  EXPECT_EQ(refused.state, RequestState::Error);
  // Leaves out the first letter so that "Connect" and "connect" both match.
  EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;
}

// libcurl can be built to read local files through "file:" addresses. The empty body shows that
// nothing of the file reached the caller.
TEST_F(CurlClient, OnlyWebAddressesAreAccepted) {
  http::Request r;
  r.url = "file:///etc/hostname";
  const http::Response answer = Run(r);
  EXPECT_EQ(answer.state, RequestState::Error);
  EXPECT_TRUE(answer.body.empty());
}

TEST_F(CurlClient, CancelledRequestsReportAborted) {
  server.Route("GET", "/hang", ScriptedReply::NoAnswer());
  std::optional<http::Response> got;
  const auto id = client.Send(To(http::Method::Get, "/hang"), [&](const http::Response& r) { got = r; });
  // Waits until the server has seen the request, so that the cancel hits one that is really under
  // way and not one still to be started.
  PollUntil([&] { return !server.Requests().empty(); });
  client.Cancel(id);
  // The completion has to run for a cancelled request too; callers rely on it to hear of every
  // end.
  PollUntil([&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->state, RequestState::Aborted);
  EXPECT_EQ(client.InFlight(), 0u);
}

// Sends the second request from inside the first one's completion, so the client must cope with a
// new request while it is handing out results. The fallback echoes the path, which makes the order
// of the bodies show the order of the requests.
TEST_F(CurlClient, CompletionsMaySendTheNextRequest) {
  server.SetFallback([](const fakes::RecordedRequest& r) { return ScriptedReply::Json(r.path); });
  std::vector<std::string> bodies;
  client.Send(To(http::Method::Get, "/one"), [&](const http::Response& r) {
    bodies.push_back(r.body);
    client.Send(To(http::Method::Get, "/two"), [&](const http::Response& r2) { bodies.push_back(r2.body); });
  });
  PollUntil([&] { return bodies.size() == 2; });
  EXPECT_EQ(bodies, (std::vector<std::string>{"/one", "/two"}));
}

class CurlDownload : public CurlClient {
 protected:
  void SetUp() override {
    // The server's port is in the name, so tests running at the same time in other processes get
    // folders of their own.
    dir = std::filesystem::temp_directory_path() / ("df_download_" + std::to_string(server.Port()));
    std::filesystem::create_directories(dir);
    target = (dir / "bundle.bin").string();
    // Old content lets a test tell a replaced target from one that was left alone.
    std::ofstream(target) << "old";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Downloads to the target and polls until the completion ran. Received byte counts are collected
  // only if the caller passes a vector.
  http::Response Fetch(std::string path, std::vector<std::uint64_t>* progress = nullptr) {
    std::optional<http::Response> got;
    http::DownloadRequest d{server.BaseUrl() + path, {}, target};
    client.Download(
        d, [&](std::uint64_t received, std::uint64_t) { if (progress) progress->push_back(received); },
        [&](const http::Response& r) { got = r; });
    PollUntil([&] { return got.has_value(); });
    return got.value_or(http::Response{});
  }

  std::string Target() const {
    std::ifstream in(target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts the entries of the folder: 1 means that only the target is there, and more would be a
  // temporary file left behind.
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }

  std::filesystem::path dir;
  std::string target;
};

// The body is 200,000 bytes long. The last progress value must equal that size, and the target
// must hold the payload in place of "old".
TEST_F(CurlDownload, ReplacesTheTargetOnlyWhenTheWholeFileArrived) {
  const std::string payload(200'000, 'x');
  server.Route("GET", "/bundle", ScriptedReply::Text(payload));
  std::vector<std::uint64_t> progress;
  const http::Response done = Fetch("/bundle", &progress);
  EXPECT_EQ(done.state, RequestState::Finished) << done.error;
  EXPECT_EQ(Target(), payload);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), payload.size());
  EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left behind";
}

// "/missing" has no route and gets a 404, which for a download is an Error, unlike for a plain
// request: an error page must not replace the file. "/drop" ends without any answer.
TEST_F(CurlDownload, AFailedDownloadLeavesTheOldFileAndNoTemporary) {
  server.Route("GET", "/drop", ScriptedReply::Dropped());
  for (const char* path : {"/missing", "/drop"}) {
    SCOPED_TRACE(path);
    const http::Response done = Fetch(path);
    EXPECT_EQ(done.state, RequestState::Error);
    EXPECT_EQ(Target(), "old");
    EXPECT_EQ(FilesInDir(), 1u);
  }
}

}  // namespace

#include "tests/fakes/fake_tls_server.h"

namespace {

// The client is passed in rather than kept as a member, since the tests differ in which
// certificates it is given to trust.
class CurlTls : public ::testing::Test {
 protected:
  http::Response Get(http::CurlHttpClient& client, const std::string& url) {
    std::optional<http::Response> got;
    http::Request r;
    r.url = url;
    client.Send(r, [&](const http::Response& answer) { got = answer; });
    fakes::PollUntil([&] { client.Poll(); }, [&] { return got.has_value(); });
    return got.value_or(http::Response{});
  }
  fakes::FakeTlsServer server;
};

// This client is not given the server's certificate, so the handshake has to fail. An answer count
// of 0 shows that no request was handed over before the refusal.
TEST_F(CurlTls, AServerWhoseCertificateIsNotTrustedIsRefused) {
  http::CurlHttpClient client;
  const http::Response answer = Get(client, server.BaseUrl() + "/api/players");
  EXPECT_EQ(answer.state, http::RequestState::Error);
  EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
  EXPECT_EQ(server.Answered(), 0);
}

// The certificate is trusted here, but it names only the address 127.0.0.1. Reaching the same
// server as "localhost" must therefore fail on the name check alone.
TEST_F(CurlTls, ATrustedCertificateForAnotherHostNameIsRefused) {
  http::CurlHttpClient client({server.CertificateFile()});
  const http::Response answer = Get(client, "https://localhost:" + std::to_string(server.Port()) + "/api/players");
  EXPECT_EQ(answer.state, http::RequestState::Error) << answer.body;
  EXPECT_EQ(server.Answered(), 0);
}

// The counterpart of the two tests above: with the same certificate trusted and the address it
// names, the request goes through, so their refusals are not due to a broken server.
TEST_F(CurlTls, ATrustedCertificateForTheHostIsAccepted) {
  http::CurlHttpClient client({server.CertificateFile()});
  const http::Response answer = Get(client, server.BaseUrl() + "/api/players");
  EXPECT_EQ(answer.state, http::RequestState::Finished) << answer.error;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "ok");
}

}  // namespace
