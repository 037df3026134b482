// The game backend's limits as an attacker meets them: registrations, log-in
// guesses, the contact check and uploads, each from a hostile client on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "servers/game/game_module.h"

namespace {

namespace st = server::testing;
using nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

const Headers kForm{{"Content-Type", "application/x-www-form-urlencoded"}};
const Headers kJson{{"Content-Type", "application/json"}};

class Limits : public ::testing::Test {
 protected:
  // Must stay declared above the server: members are initialised in order, and the server's
  // initialiser reads this one. The limits are small so that a test can run into them with a few
  // calls.
  std::function<void(server::ServerConfig&)> adjust = [](server::ServerConfig& c) {
    c.registrationsPerHour = 6;
    c.loginAttemptsPerMinute = 5;
  };
  server::TestServer server{[](const server::ServerConfig&) {
                              std::vector<std::unique_ptr<server::Module>> m;
                              m.push_back(std::make_unique<game::GameModule>());
                              return m;
                            },
                            adjust};

  // The form is joined without escaping, so names must be plain URL-safe text. The from address is
  // a loopback one, which lets a single machine act as several clients.
  st::HttpReply Register(const std::string& name, const std::string& from = "127.0.0.1") {
    return st::CallFrom(from, server.Port(), "POST", "/api/auth/registerWithTavrim",
                        "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya", kForm);
  }
  st::HttpReply LogIn(const std::string& name, const std::string& password, const std::string& from = "127.0.0.1") {
    return st::CallFrom(from, server.Port(), "POST", "/api/auth/loginwithTavrin",
                        json{{"userName", name}, {"password", password}}.dump(), kJson);
  }
  // Gives the whole Authorization value, "b " and the token. Parsing with exceptions off turns a
  // malformed reply into a non-object, so a failed log-in yields an empty string.
  std::string Token(const std::string& name) {
    const json body = json::parse(LogIn(name, "secret1").body, nullptr, false);
    return body.is_object() && body.contains("data") ? "b " + body["data"]["token"].get<std::string>() : "";
  }
  // A value of "0" does not count, since it would tell the client not to wait at all.
  static bool HasRetryAfter(const st::HttpReply& r) {
    for (const auto& [name, value] : r.headers)
      if (name == "Retry-After" && !value.empty() && value != "0") return true;
    return false;
  }
};

TEST_F(Limits, AnAddressMakesOnlySoManyAccountsAndAnotherAddressIsNotHeldUp) {
  int made = 0, refused = 0;
  for (int i = 0; i < 10; ++i) {
    const st::HttpReply r = Register("flood" + std::to_string(i), "127.0.0.2");
    // A 200 alone does not prove an account was made; the body's own status must be true as well.
    if (r.status == 200 && json::parse(r.body)["status"] == true) ++made;
    if (r.status == 429) {
      ++refused;
      EXPECT_TRUE(HasRetryAfter(r));
    }
  }
  // Ten tries against a limit of six an hour leave four refused.
  EXPECT_EQ(made, 6);
  EXPECT_EQ(refused, 4);
  EXPECT_EQ(json::parse(Register("ann").body)["status"], true);
  EXPECT_FALSE(Token("ann").empty());
}

TEST_F(Limits, ParallelGuessesFromOneAddressAreRefusedBeforeTheyAreHashed) {
  // Sized before the threads start, so each one writes its own element and no lock is needed; the
  // replies are read only after every join.
  std::vector<st::HttpReply> replies(24);
  std::vector<std::thread> guesses;
  // Each guess uses another name, so what stops them is the limit on the address, not one on an
  // account. The index is captured by value because the loop moves on while the threads run.
  for (std::size_t i = 0; i < replies.size(); ++i)
    guesses.emplace_back([&, i] { replies[i] = LogIn("name" + std::to_string(i), "guess", "127.0.0.2"); });
  for (auto& t : guesses) t.join();
  int hashed = 0, refused = 0;
  for (const auto& r : replies) {
    if (r.status == 200) ++hashed;  // "Wrong user name or password": it was hashed
    if (r.status == 429) {
      ++refused;
      EXPECT_TRUE(HasRetryAfter(r));
    }
  }
  // Five a minute: the five allowed (one more if a minute's share refilled meanwhile).
  EXPECT_GE(hashed, 5);
  EXPECT_LE(hashed, 6);
  // The two counts must cover all 24 replies, so a guess that got any other status fails the test.
  EXPECT_EQ(hashed + refused, 24);
}

TEST_F(Limits, GuessesAtAnAccountFromElsewhereDoNotLockItsOwnerOut) {
  ASSERT_EQ(json::parse(Register("ann").body)["status"], true);
  int locked = 0;
  // The comparison adds 1 for each refused guess; twelve guesses are well past the five allowed in
  // a minute.
  for (int i = 0; i < 12; ++i) locked += LogIn("ann", "guess" + std::to_string(i), "127.0.0.3").status == 429;
  EXPECT_GT(locked, 0) << "the guesser is stopped";
  EXPECT_EQ(LogIn("ANN", "guess", "127.0.0.3").status, 429) << "in any case of the name";
  EXPECT_EQ(LogIn("ann", "secret1").status, 200) << "the owner, from their own address, is not";
  // Right passwords cost the address nothing: the owner logs in again and again.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LogIn("ann", "secret1").status, 200) << i;
}

TEST_F(Limits, TheContactCheckNeedsASessionTellsOnlyOfOtherPlayersAndIsLimited) {
  Register("ann");
  Register("bob");
  const std::string ann = Token("ann"), bob = Token("bob");
  const Headers phone{{"Authorization", ann}, {"Content-Type", "application/json"}};
  ASSERT_EQ(st::Call(server.Port(), "POST", "/api/auth/updateMobile", R"({"mobile":"712345678"})", phone).status, 200);
  // An empty token leaves the Authorization header out altogether, which is how the 401 case is
  // made.
  auto check = [&](const std::string& token, const std::string& number) {
    Headers h{{"Content-Type", "application/json"}};
    if (!token.empty()) h.emplace_back("Authorization", token);
    return st::Call(server.Port(), "POST", "/api/auth/checkEmailNumberAvailability",
                    json{{"type", "Mobile"}, {"mobile", number}}.dump(), h);
  };
  EXPECT_EQ(check("", "712345678").status, 401);
  EXPECT_EQ(check(bob, "712345678").status, 409) << "another player's number is taken";
  EXPECT_EQ(check(ann, "712345678").status, 200) << "one's own number is free to oneself";
  EXPECT_EQ(check(bob, "700000000").status, 200);
  st::HttpReply last;
  // Each try asks about a new nine-digit number, from 700000010 up, and the loop ends at the first
  // refusal. The bound of twelve keeps it finite if none comes.
  for (int i = 0; i < 12 && last.status != 429; ++i) last = check(bob, "7000000" + std::to_string(10 + i));
  EXPECT_EQ(last.status, 429);
  EXPECT_TRUE(HasRetryAfter(last));
}

TEST_F(Limits, AnUploadIsStoredOncePerKeyAndAnAccountStoresOnlySoMany) {
  Register("ann");
  const std::string ann = Token("ann");
  // 40960 characters are a multiple of four, so the text is whole base64 without padding and
  // stands for 30720 bytes.
  const std::string picture = std::string(40 * 1024, 'A');  // past the small body limit
  auto upload = [&](const std::string& key) {
    json body{{"base64", picture}, {"name", "id.jpg"}};
    if (!key.empty()) body["idempotentKey"] = key;
    return st::Call(server.Port(), "POST", "/api/uploadUserData", body.dump(),
                    {{"Authorization", ann}, {"Content-Type", "application/json"}});
  };
  const st::HttpReply first = upload("pic-1");
  ASSERT_EQ(first.status, 200) << first.body;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(upload("pic-1").body, first.body) << "a repeat answers as the first did";
  // Counts what is on disk, so a repeat that answered correctly but wrote a second file would
  // still be caught.
  const auto files = [&] {
    int n = 0;
    const auto folder = std::filesystem::path(server.DataDir()) / "game" / "uploads";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
    return n;
  };
  EXPECT_EQ(files(), 1);
  st::HttpReply last;
  // Starts at 1 for pic-1. The loop's keys begin at pic-2, so nine more are stored, up to pic-10,
  // and pic-11 is refused. The five repeats above must not have used up any of the ten.
  int stored = 1;
  for (int i = 0; i < 20 && last.status != 429; ++i) {
    last = upload("pic-" + std::to_string(i + 2));
    stored += last.status == 200;
  }
  EXPECT_EQ(last.status, 429);
  EXPECT_TRUE(HasRetryAfter(last));
  EXPECT_EQ(stored, 10) << "ten a day";
  EXPECT_EQ(files(), 10);
  // Without a session the large body is not even read.
  EXPECT_EQ(st::Call(server.Port(), "POST", "/api/uploadUserData", json{{"base64", picture}}.dump(), kJson).status, 413);
}

TEST_F(Limits, AVerificationRequestNamesAKindOfTheGameAndOnlyTheAskersOwnPictures) {
  Register("ann");
  Register("bob");
  const std::string ann = Token("ann"), bob = Token("bob");
  // A reply without a url gives an empty string, which the assertions below catch for annId and
  // bobId.
  auto upload = [&](const std::string& token, const std::string& key) {
    const st::HttpReply r = st::Call(server.Port(), "POST", "/api/uploadUserData",
                                     json{{"base64", "cGljdHVyZQ"}, {"name", "id.jpg"}, {"idempotentKey", key}}.dump(),
                                     {{"Authorization", token}, {"Content-Type", "application/json"}});
    return json::parse(r.body, nullptr, false).value("url", std::string());
  };
  const std::string annId = upload(ann, "ann-id"), annSelfie = upload(ann, "ann-selfie"), bobId = upload(bob, "bob-id");
  ASSERT_FALSE(annId.empty());
  ASSERT_FALSE(bobId.empty());
  // Ann asks every time, with her own selfie, so only the kind and the ID picture differ between
  // cases.
  auto ask = [&](const std::string& type, const std::string& id) {
    return st::Call(server.Port(), "POST", "/api/userVerification",
                    json{{"id_type", type}, {"id_number", "12345678"}, {"url", id}, {"selfie", annSelfie}}.dump(),
                    {{"Authorization", ann}, {"Content-Type", "application/json"}});
  };
  // The refused rows come first, so the accepted ones also show that earlier refusals do not block
  // a later proper request. The last two show that accepting one kind leaves another open.
  struct Case {
    const char* type;
    bool ownPicture;
    bool taken;
  } cases[] = {{"National ID", true, false},       // a caption, in whatever language it was read
               {"Kitambulisho cha taifa", true, false},
               {"", true, false},
               {"national_id'); DROP TABLE verifications; --", true, false},
               {"passport", false, false},         // another player's picture
               {"driving_licence", true, true},
               {"national_id", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const st::HttpReply r = ask(c.type, c.ownPicture ? annId : bobId);
    const json body = json::parse(r.body, nullptr, false);
    // Acceptance needs both a 200 and a true success flag; a refusal may show in either, so the
    // test does not depend on its status code.
    EXPECT_EQ(r.status == 200 && body.is_object() && body.value("success", false), c.taken) << r.status << " " << r.body;
  }
}

}  // namespace
