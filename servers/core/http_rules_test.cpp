// How the listener reads a request's framing and its session token: the body is
// framed one way only, and the token's scheme is read in any case.
#include <gtest/gtest.h>

#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

using server::Request;
using server::Response;
namespace st = server::testing;

// Stands in for the game backend's sessions: the one live token is "good", so /me answers 200 only
// if the scheme was stripped exactly.
class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token == "good") return server::Identity{7, "ann"};
    return std::nullopt;
  }
};

class Echo : public server::Module {
 public:
  std::string_view Name() const override { return "echo"; }
  void Register(server::ModuleContext& context) override {
    context.SetIdentities(std::make_shared<Tokens>());
    context.Routes().Add("POST", "/echo", [](const Request& q) { return Response::Text(200, q.body); });
    // The handler keeps a reference to the context, which must therefore outlive the routes.
    context.Routes().Add("GET", "/me", [&context](const Request& q) {
      auto who = context.Authenticate(q);
      return who ? Response::Text(200, who->userName) : Response::Error(401, "no session");
    });
  }
};

// GoogleTest builds a new fixture for each TEST_F, so each test starts its own server with Echo as
// its only module.
class HttpRules : public ::testing::Test {
 protected:
  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<Echo>());
    return m;
  }};
};

// The same chunked bytes are sent under different framing headers, so the status depends on the
// headers alone. Codings other than plain chunked expect 501; contradictory or repeated framing
// expects 400.
TEST_F(HttpRules, ABodyIsFramedByItsLengthOrByChunksAndNothingElse) {
  const std::string head = "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  // One chunk of five bytes, then the zero-size chunk that ends the body.
  const std::string chunks = "5\r\nhello\r\n0\r\n\r\n";
  struct Case {
    const char* what;
    std::string framing;
    int status;
  } cases[] = {
      {"chunked", "Transfer-Encoding: chunked\r\n", 200},
      {"chunked in capitals", "Transfer-Encoding: CHUNKED\r\n", 200},
      {"a coding the server does not undo", "Transfer-Encoding: gzip, chunked\r\n", 501},
      {"identity after chunked", "Transfer-Encoding: chunked, identity\r\n", 501},
      {"two coding headers", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
      {"chunks and a length", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
  };
  for (const Case& c : cases) {
    const st::HttpReply reply = st::RawCall(server.Port(), head + c.framing + "\r\n" + chunks);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    // The echoed body shows that the chunk sizes and line ends were removed, which the status
    // alone would not.
    if (c.status == 200) {
      EXPECT_EQ(reply.body, "hello") << c.what;
    }
  }
  // The accepted case without chunks, which the table leaves out.
  EXPECT_EQ(st::Call(server.Port(), "POST", "/echo", "by length").body, "by length");
}

// Runs through BearerToken and Verify by way of /me. "good" has no space and is taken whole as a
// bare token. "Basic good" keeps its unknown scheme and so matches no session, and "Bearer bad" is
// stripped properly but names no live token.
TEST_F(HttpRules, TheTokensSchemeIsReadInAnyCase) {
  struct Case {
    const char* authorization;
    int status;
  } cases[] = {
      {"Bearer good", 200}, {"bearer good", 200}, {"BEARER good", 200}, {"b good", 200},
      {"B good", 200},      {"good", 200},        {"Basic good", 401},  {"Bearer bad", 401},
  };
  for (const Case& c : cases) {
    const st::HttpReply reply = st::Call(server.Port(), "GET", "/me", "", {{"Authorization", c.authorization}});
    EXPECT_EQ(reply.status, c.status) << c.authorization;
  }
}

}  // namespace
