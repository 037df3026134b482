// Requests no honest client sends, each refused with a clear JSON error and the
// right status, and the server unharmed after all of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using Headers = std::vector<std::pair<std::string, std::string>>;

// GoogleTest builds a new fixture object for each test, so the server member is already
// constructed when SetUp runs, and each test registers ann and logs her in before its own
// requests.
class BadRequests : public ::testing::Test {
 protected:
  // Neither reply's status is checked here. If the login brings back no token, get<std::string>()
  // throws on the null value, and GoogleTest reports that as a failure and skips the test body.
  void SetUp() override {
    const Headers form{{"Content-Type", "application/x-www-form-urlencoded"}};
    st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=ann&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya", form);
    const auto login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                R"({"userName":"ann","password":"secret1"})", {{"Content-Type", "application/json"}});
    // Kept with its "b " prefix so that it can be sent whole as the Authorization value. The
    // forged session below uses the same prefix and differs only in what follows it.
    token = "b " + nlohmann::json::parse(login.body)["data"]["token"].get<std::string>();
  }

  // The server runs with the game module alone, which has to answer every route these tests call:
  // auth, wallet, matches and player search.
  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
  std::string token;
};

TEST_F(BadRequests, EachIsRefusedCleanlyAndNothingChanges) {
  const std::string json = "application/json";
  const std::string form = "application/x-www-form-urlencoded";
  // Each row carries one defect. In the forms, %C3 opens a two-byte character that %28 cannot
  // continue, and %C0%AF spells "/" in two bytes where one is enough. The page number is the
  // largest signed 64-bit value, so multiplying it by the limit of 100 would overflow.
  struct Case {
    const char* what;
    std::string method, target, body, type;
    int status;
    const char* messagePart;
    // Rows that leave this out are sent with ann's token, so a missing session cannot be the
    // reason for their refusal.
    bool withToken = true;
  } cases[] = {
      {"oversized body", "POST", "/api/updateoneononmatch", std::string(5 * 1024 * 1024, 'x'), json, 413, "too large"},
      {"malformed JSON", "POST", "/api/updateoneononmatch", R"({"matchId": "1",)", json, 400, "not valid JSON"},
      {"a JSON array for an object", "POST", "/api/createNewMatch", "[1,2]", json, 400, "JSON object"},
      {"wrong type: number for text", "POST", "/api/createNewMatch",
       R"({"playerOneUserName":5,"playerTwoUserName":"Bot"})", json, 400, "playerOneUserName must be text"},
      {"wrong type: text for a whole number", "POST", "/api/updateoneononmatch",
       R"({"matchId":"1","playerOneGoal":"three"})", json, 400, "playerOneGoal must be a whole number"},
      {"wrong type: object for a flag", "POST", "/api/createNewMatch",
       R"({"playerOneUserName":"ann","playerTwoUserName":"Bot","isRematch":{}})", json, 400, "isRematch"},
      {"invalid UTF-8 in JSON", "POST", "/api/createNewMatch",
       "{\"playerOneUserName\":\"a\xff\xfe\",\"playerTwoUserName\":\"Bot\"}", json, 400, "UTF-8"},
      {"invalid UTF-8 in a form", "POST", "/api/PlayWithFriend/searchAllPlayers", "userName=%C3%28", form, 400, "UTF-8"},
      {"overlong UTF-8", "POST", "/api/PlayWithFriend/searchAllPlayers", "userName=%C0%AF", form, 400, "UTF-8"},
      {"unknown field", "POST", "/api/createNewMatch",
       R"({"playerOneUserName":"ann","playerTwoUserName":"Bot","balance":1000000})", json, 400, "unknown field balance"},
      {"missing field", "POST", "/api/updateoneononmatch", R"({"playerOneGoal":1})", json, 400, "matchId is missing"},
      {"field too long", "POST", "/api/PlayWithFriend/searchAllPlayers", "userName=" + std::string(200, 'a'), form,
       400, "longer than"},
      {"malformed escape", "POST", "/api/PlayWithFriend/searchAllPlayers", "userName=%G1", form, 400, "malformed escape"},
      {"match id that is not one", "POST", "/api/updateoneononmatch", R"({"matchId":"1 OR 1=1"})", json, 400, "matchId"},
      {"goals out of range", "POST", "/api/updateoneononmatch", R"({"matchId":"1","playerOneGoal":-4})", json, 400, "goals"},
      {"no session", "GET", "/api/wallet/walletBalance", "", json, 401, "already logged in", false},
      {"forged session", "GET", "/api/wallet/walletBalance", "", json, 401, "already logged in", false},
      {"a field given twice in JSON", "POST", "/api/createNewMatch",
       R"({"playerOneUserName":"ann","playerTwoUserName":"Bot","playerTwoUserName":"ann"})", json, 400, "given twice"},
      {"JSON nested past reason", "POST", "/api/createNewMatch", "{\"playerOneUserName\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
       json, 400, "nested"},
      {"a page past any count", "GET", "/api/getGameHistory?page=9223372036854775807&limit=100", "", json, 400, "page"},
      {"unknown route", "GET", "/api/nothing-here", "", json, 404, "not found"},
      {"wrong method", "DELETE", "/api/wallet/walletBalance", "", json, 405, "method"},
  };
  // All rows go to the same server in order, so damage done by one request can also surface in a
  // later row.
  for (const Case& c : cases) {
    Headers headers{{"Content-Type", c.type}};
    // Two rows go without the token, told apart by their label. The label "forged session" must
    // match this text exactly: both rows expect the same 401 and message, so a renamed one would
    // pass without sending its forged header.
    if (c.withToken) headers.emplace_back("Authorization", token);
    else if (std::string(c.what) == "forged session") headers.emplace_back("Authorization", "b ' OR '1'='1");
    const st::HttpReply reply = st::Call(server.Port(), c.method, c.target, c.body, headers);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.substr(0, 200);
    // With exceptions off, a body that is not JSON parses to a discarded value, which is not an
    // object. The ASSERT must come before the lookups, because operator[] on a const json needs an
    // object that has the key.
    const auto body = nlohmann::json::parse(reply.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << c.what << ": the refusal is JSON";
    EXPECT_EQ(body["status"], false) << c.what;
    EXPECT_NE(body["message"].get<std::string>().find(c.messagePart), std::string::npos)
        << c.what << ": " << body["message"];
  }
  // Raw bytes no HTTP library would send.
  EXPECT_EQ(st::RawCall(server.Port(), "POST /api/createNewMatch HTTP/1.1\r\nContent-Length: nope\r\n\r\n").status, 400);
  // The \x01 escape ends at the "g", which is no hex digit, so three raw bytes go out ahead of the
  // word.
  EXPECT_EQ(st::RawCall(server.Port(), "\x16\x03\x01garbage\r\n\r\n").status, 400);

  // Still serving, and nothing was written: the wallet is whole.
  const st::HttpReply wallet = st::Call(server.Port(), "GET", "/api/wallet/walletBalance", "", {{"Authorization", token}});
  // The same token still opens the wallet, and the row that sent a balance of 1000000 has not
  // altered it.
  EXPECT_EQ(nlohmann::json::parse(wallet.body)["data"]["balance"], 1000.0);
}

// For each name the search and the availability check must come before the registration, since
// afterwards the name would exist and be taken.
TEST_F(BadRequests, SqlInNamesIsJustText) {
  const Headers form{{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", token}};
  const std::string names[] = {"x' OR '1'='1", "a\"; DROP TABLE players;--", "%_\\", "Robert'); --"};
  for (const std::string& name : names) {
    std::string encoded;
    // Unsigned matters once a name holds bytes above 0x7F: a negative char would print as FFFFFFxx
    // and be cut short by the buffer.
    for (unsigned char ch : name) {
      // Room for the percent sign, two digits and the terminating zero: a quote becomes %27.
      // Escaping every byte keeps characters such as ; and % from being read as part of the form
      // or the path.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      encoded += hex;
    }
    const st::HttpReply search = st::Call(server.Port(), "POST", "/api/PlayWithFriend/searchAllPlayers", "userName=" + encoded, form);
    EXPECT_EQ(search.status, 200) << name;
    // Ann is registered, so a search that took the % in the third name as a wildcard could find
    // her and give a size above 0.
    EXPECT_EQ(nlohmann::json::parse(search.body)["data"].size(), 0u) << name << ": matches nobody";
    const st::HttpReply check = st::Call(server.Port(), "GET", "/api/auth/checkUsernameAvailability/" + encoded);
    EXPECT_EQ(nlohmann::json::parse(check.body)["data"]["status"], true) << name;
    const st::HttpReply reg = st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
                                       "userName=" + encoded + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                                       {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(nlohmann::json::parse(reg.body)["status"], true) << name << " is a name like any other";
  }
  // The loop has just registered this name with the password secret1, so the account exists and
  // the login has to fail on the password, whatever condition the name spells out.
  const st::HttpReply login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                       R"({"userName":"x' OR '1'='1","password":"wrong"})", {{"Content-Type", "application/json"}});
  EXPECT_EQ(nlohmann::json::parse(login.body)["status"], false);
}

}  // namespace
