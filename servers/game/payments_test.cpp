// The payment roads over the wire, against the sandbox providers, as a player
// and as a cheating client would use them: retries with one key, another
// player's ids, tampered quotes, codes that are wrong or spent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "servers/game/backend.h"
#include "servers/game/game_module.h"
#include "servers/game/ledger.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

// The canaries: found nowhere after the test but in the requests that carried them.
constexpr const char* kCanaryCard = "4242 4242 4242 4242";
// The same number without its spaces. The search at the end looks for both spellings, since a
// number stored or logged after its spaces were stripped would slip past a search for the spaced
// form alone.
constexpr const char* kCanaryDigits = "4242424242424242";
constexpr const char* kCanaryCvc = "735";

// Fixture that starts a fresh game server for each test and talks to it over HTTP. Member order
// matters: the server's factory lambda captures this and uses clock, outbox and module, so they
// are declared before it. They are then initialised before the server and destroyed after it.
class Payments : public ::testing::Test {
 protected:
  // Seconds since the epoch, read by the module through options.now, so time moves only when a
  // test adds to it. The start value is 2027-01-15T08:00:00Z, which the transactions test expects
  // back as the welcome credit's createdAt.
  std::int64_t clock = 1'800'000'000;
  std::shared_ptr<game::SandboxOutbox> outbox = std::make_shared<game::SandboxOutbox>();
  // Not owned: set while the server is being built and pointing into the module handed to it. The
  // helpers below use it to reach the database directly, so it must not be used once the server
  // has let the module go.
  game::GameModule* module = nullptr;
  dflog::Capture log;
  server::TestServer server{[this](const server::ServerConfig&) {
    // The sandbox providers are copied into a shared object so that their code sender can be
    // replaced by this fixture's outbox. That replacement is how LastCode can read what would have
    // gone to a phone.
    std::vector<std::unique_ptr<server::Module>> m;
    game::GameOptions options;
    options.now = [this] { return clock; };
    auto providers = std::make_shared<game::PaymentProviders>(game::PaymentProviders::Sandboxes());
    providers->codes = outbox;
    options.payments = providers;
    auto g = std::make_unique<game::GameModule>(options);
    // The raw pointer has to be taken before the move, because g is null afterwards.
    module = g.get();
    m.push_back(std::move(g));
    return m;
  }, [](server::ServerConfig& c) {
    // One pass over 64 KiB keeps password hashing cheap, as every test registers and logs in at
    // least one player.
    c.passwordPasses = 1;
    c.passwordMemoryKiB = 64;
  }};

  // Registers and logs in; returns the token.
  std::string Player(const std::string& name, const std::string& whatsapp = "%2B254712345678") {
    // The body is form-encoded, so the plus of the default number is written %2B; a bare plus
    // would decode to a space. The name is pasted in unescaped and must hold no characters that
    // are special in a form.
    st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya&whatsapp=" + whatsapp,
             {{"Content-Type", "application/x-www-form-urlencoded"}});
    // The log-in key is built from the name, so two players in one test do not share one. If
    // registration or log-in fails there is no token to convert to a string, and the JSON library
    // throws here, which ends the test early.
    const st::HttpReply login =
        st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                 json{{"userName", name}, {"password", "secret1"}, {"idempotentKey", "k-" + name}}.dump(),
                 {{"Content-Type", "application/json"}});
    return json::parse(login.body)["data"]["token"];
  }
  // Parsing runs with exceptions off: a body that is not JSON comes back as a discarded value, so
  // a caller that wants just the HTTP status can still go on. Indexing such a value does throw.
  json Post(const std::string& token, const std::string& path, const json& body, int* status = nullptr) {
    const st::HttpReply r = st::Call(server.Port(), "POST", path, body.dump(),
                                     {{"Content-Type", "application/json"}, {"Authorization", "b " + token}});
    if (status) *status = r.status;
    return json::parse(r.body, nullptr, false);
  }
  json Get(const std::string& token, const std::string& path, int* status = nullptr) {
    const st::HttpReply r = st::Call(server.Port(), "GET", path, "", {{"Authorization", "b " + token}});
    if (status) *status = r.status;
    return json::parse(r.body, nullptr, false);
  }
  // Reading the balance is also what lets a due payment settle. Tests therefore move the clock and
  // call this, with no separate step to finish the payment.
  double Cash(const std::string& token) { return Get(token, "/api/wallet/walletBalance")["data"]["balance"]; }
  json Coins(const std::string& token) { return Get(token, "/api/wallet/walletBalance")["data"]["brandWallet"]; }
  // Writes the row directly instead of going through a verification route. A name that matches no
  // player changes nothing and reports nothing, so the name must be one already passed to Player.
  void SetVerification(const std::string& name, const std::string& status) {
    auto c = module->State()->Db().Acquire();
    c->Prepare("UPDATE players SET verification_status = ?2 WHERE user_name = ?1").Bind(1, name).Bind(2, status).Run();
  }
  // The code is taken as the last six characters of the newest message. The text must therefore
  // end in the code and be at least six characters long: with less, size() - 6 wraps around and
  // substr throws. With no message sent the result is empty.
  std::string LastCode() {
    const auto messages = outbox->Messages();
    if (messages.empty()) return "";
    const std::string& text = messages.back().text;
    return text.substr(text.size() - 6);
  }
  // Total over the whole ledger, which tests expect to be 0: money that enters one account has to
  // leave another. The game:: prefix is needed, since the bare name would find this member
  // function instead of the free one.
  std::int64_t LedgerSum() {
    auto c = module->State()->Db().Acquire();
    return game::LedgerSum(*c);
  }
};

TEST_F(Payments, AMobileMoneyDepositIsPendingUntilTheOperatorSucceedsAndCreditsOnceAFailingOneNothing) {
  const std::string t = Player("ann");
  const double start = Cash(t);
  // The charge comes out of the deposit: 100 asked, 2 charged, 98 to be credited. Amounts go in as
  // text and come back as numbers.
  const json quote = Post(t, "/api/pawapay/addToWalletAmount", {{"amount", "100"}, {"correspondent", "MPESA_KEN"}});
  EXPECT_EQ(quote["data"]["amountAfterCharges"], 98);
  EXPECT_EQ(quote["data"]["originalAmount"], 100);
  const json body = {{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "dep-1"}};
  const json first = Post(t, "/api/pawapay/addToWallet", body);
  EXPECT_EQ(first["status"], true);
  EXPECT_EQ(Post(t, "/api/pawapay/addToWallet", body), first) << "a retry gets the first answer";
  EXPECT_EQ(Cash(t), start) << "pending: nothing credited yet";
  // Three seconds are enough for the sandbox operator to give its answer. The next balance read
  // picks that answer up and credits the 98.
  clock += 3;
  EXPECT_EQ(Cash(t), start + 98);
  // A much later read gives the settlement another chance to run; a second credit would show as
  // start + 196.
  clock += 100;
  EXPECT_EQ(Cash(t), start + 98) << "credited once";
  EXPECT_EQ(Post(t, "/api/pawapay/addToWallet", body), first);
  EXPECT_EQ(Cash(t), start + 98) << "a retry after success moves nothing";

  // Differs from the good deposit in the last digit of the number, 9 for 8, which the sandbox
  // operator refuses after the same wait. It needs its own key, because a used key with another
  // body is turned away before any payment starts.
  json failing = body;
  failing["phoneNumber"] = "+254712345679";
  failing["idempotentKey"] = "dep-2";
  EXPECT_EQ(Post(t, "/api/pawapay/addToWallet", failing)["status"], true);
  clock += 3;
  EXPECT_EQ(Cash(t), start + 98) << "the operator refused it: the balance is unchanged";
  EXPECT_EQ(LedgerSum(), 0);
}

// A balance or statement read takes no write lock when nothing is due to settle: another
// writer holding the store (a log-in's synced commit, a long payout) does not hold it up.
TEST_F(Payments, TheBalanceAndStatementAreReadWhileAnotherWriterHoldsTheStore) {
  const std::string t = Player("ann");
  const double start = Cash(t);
  // A second SQLite connection to the server's own database file, standing in for another writer.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((std::filesystem::path(server.DataDir()) / "game" / "game.sqlite").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once. A plain BEGIN waits until the first write to take it,
  // and the reads below would then prove nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A read that wanted the write lock would have to wait for this same thread to roll back, so it
  // could not answer 200 while the loop runs.
  for (const char* path : {"/api/wallet/walletBalance", "/api/wallet/getWalletTransactions?count=5"}) {
    int status = 0;
    const json answer = Get(t, path, &status);
    EXPECT_EQ(status, 200) << path << ": " << answer.dump();
  }
  EXPECT_EQ(Cash(t), start);
  // The lock is given up and the connection closed before the fixture tears the server down.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST_F(Payments, MobileMoneyRequestsAreCheckedBeforeAnythingIsStored) {
  const std::string t = Player("ann");
  // One refused deposit per row. A well-formed request that breaks a rule of the player's country
  // gets 200 with a message, while a malformed field or a missing key gets 400. An empty message
  // means that just the status is checked. The amount 2147483648 is one more than a signed 32-bit
  // integer can hold.
  struct Case {
    json body;
    int status;
    std::string message;
  } cases[] = {
      {{{"amount", "100"}, {"correspondent", "MTN_MOMO_NGA"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "a"}}, 200,
       "Choose a mobile-money operator of your country"},
      {{{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+234712345678"}, {"idempotentKey", "b"}}, 200,
       "The number is not a mobile number of your country"},
      {{{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+2547123&x=1"}, {"idempotentKey", "c"}}, 200,
       "The number is not a mobile number of your country"},
      {{{"amount", "-5"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "d"}}, 400, ""},
      {{{"amount", "abc"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "e"}}, 400, ""},
      {{{"amount", "0100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "f"}}, 400, ""},
      {{{"amount", "2147483648"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}, {"idempotentKey", "g"}}, 400, ""},
      {{{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", "+254712345678"}}, 400, "idempotentKey is missing: a payment needs one"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const json answer = Post(t, "/api/pawapay/addToWallet", c.body, &status);
    EXPECT_EQ(status, c.status) << c.body.dump();
    if (!c.message.empty()) {
      EXPECT_EQ(answer["message"], c.message) << c.body.dump();
    }
  }
  int status = 0;
  // Without a valid token the answer is 401 before the body matters; the body reused here would
  // otherwise get 200 and a message.
  Post("not-a-token", "/api/pawapay/addToWallet", cases[0].body, &status);
  EXPECT_EQ(status, 401);
  // The table is read directly, because an unchanged balance could not tell a refused request from
  // one stored and still pending. COUNT(*) yields a row even for an empty table, so Step has to
  // succeed.
  auto c = module->State()->Db().Acquire();
  game::Statement s = c->Prepare("SELECT COUNT(*) FROM payments");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 0);
}

TEST_F(Payments, APhoneTopUpIsFollowedByItsOwnerOnlyUntilItsFinalWord) {
  const std::string ann = Player("ann");
  const std::string bob = Player("bob");
  const double start = Cash(ann);
  const json body = {{"phonenumber", "+254712345678"}, {"amount", "50"}, {"currency", "KES"}, {"idempotentKey", "top-1"}};
  const json topup = Post(ann, "/api/wallet/addToWallet", body);
  // A started collection has an id above 0. An id of 0 is how this route reports a refusal, as the
  // unknown number further down shows.
  const int id = topup["id"];
  ASSERT_GT(id, 0);
  EXPECT_EQ(Post(ann, "/api/wallet/addToWallet", body)["id"], id) << "a retry starts no second collection";
  const std::string path = "/api/collections/status/" + std::to_string(id);
  EXPECT_EQ(Get(ann, path)["status"], "pending");
  int status = 0;
  Get(bob, path, &status);
  EXPECT_EQ(status, 404) << "another player's top-up is not theirs to follow";
  // Unlike the mobile-money deposit, this top-up is credited whole: 50 paid, 50 added.
  clock += 3;
  EXPECT_EQ(Get(ann, path)["status"], "successful");
  EXPECT_EQ(Cash(ann), start + 50);
  // Asking again after the final word must neither change the answer nor credit a second time.
  EXPECT_EQ(Get(ann, path)["status"], "successful");
  EXPECT_EQ(Cash(ann), start + 50);

  // The number belongs to no country the sandbox handles, so nothing is started: the id is 0 and
  // the reason stands in error_message.
  const json unknown = Post(ann, "/api/wallet/addToWallet",
                            {{"phonenumber", "+19995550100"}, {"amount", "50"}, {"currency", "KES"}, {"idempotentKey", "top-2"}});
  EXPECT_EQ(unknown["id"], 0);
  EXPECT_EQ(unknown["error_message"], "Mobile number can not be processed by any handler");
  const json failing = Post(ann, "/api/wallet/addToWallet",
                            {{"phonenumber", "+254712345679"}, {"amount", "50"}, {"currency", "KES"}, {"idempotentKey", "top-3"}});
  const std::string failingPath = "/api/collections/status/" + std::to_string(failing["id"].get<int>());
  // The operator's answer is already due by now, yet the first status request still says pending.
  // Two requests are needed to see the failure.
  clock += 3;
  EXPECT_EQ(Get(ann, failingPath)["status"], "pending") << "a followed top-up is pending when first asked, however late";
  EXPECT_EQ(Get(ann, failingPath)["status"], "failed");
  EXPECT_EQ(Cash(ann), start + 50);
  int below = 0;
  // 24 is the largest whole amount under the minimum, so this pins the limit exactly. The refusal
  // is an HTTP 400, not an id of 0.
  Post(ann, "/api/wallet/addToWallet", {{"phonenumber", "+254712345678"}, {"amount", "24"}, {"idempotentKey", "top-4"}}, &below);
  EXPECT_EQ(below, 400) << "the least phone top-up is 25";
}

TEST_F(Payments, APayoutGoesOnlyToTheRegisteredMobileWithTheCodeSentThereAndSpendsIt) {
  const std::string t = Player("ann");
  const std::string mobile = "+254712345678";
  const double start = Cash(t);
  const json payout = {{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", mobile}, {"idempotentKey", "out-1"}};
  json unverified = payout;
  // Each attempt meant to fail gets its own key, which leaves out-1 unused until the payout that
  // should succeed.
  unverified["idempotentKey"] = "out-unverified";
  EXPECT_EQ(Post(t, "/api/pawapay/transferFromWallet", unverified)["message"], "Please verify your account");
  // With the account check out of the way, the next refusal can come only from the missing code.
  SetVerification("ann", "verified");
  json early = payout;
  early["idempotentKey"] = "out-0";
  EXPECT_EQ(Post(t, "/api/pawapay/transferFromWallet", early)["message"],
            "Confirm the payout with the code sent to your mobile first");

  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", "+254700000000"}, {"idempotentKey", "x"}})["status"], false);
  EXPECT_TRUE(outbox->Messages().empty()) << "no code goes to a number that is not the player's";
  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}, {"idempotentKey", "x"}})["status"], true);
  // An ASSERT, because the next line indexes the first message.
  ASSERT_EQ(outbox->Messages().size(), 1u);
  EXPECT_EQ(outbox->Messages()[0].mobile, mobile);
  const std::string code = LastCode();
  // Picks a code sure to be wrong: 000000 unless that happens to be the real one, in which case
  // 111111.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", wrong}})["message"], "data not found");
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", code}})["status"], true);
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", code}})["message"], "data not found")
      << "a code is typed once";

  // Here the charge is added on top: 100 reaches the phone and 101 leaves the wallet. The quote
  // alone moves nothing.
  const json quote = Post(t, "/api/pawapay/transferFromWalletAmount", {{"amount", "100"}, {"correspondent", "MPESA_KEN"}});
  EXPECT_EQ(quote["data"]["deductionAmount"], 101);
  const json paid = Post(t, "/api/pawapay/transferFromWallet", payout);
  EXPECT_EQ(paid["status"], true) << paid.dump();
  EXPECT_EQ(Cash(t), start - 101);
  EXPECT_EQ(Post(t, "/api/pawapay/transferFromWallet", payout), paid) << "a retry gets the first answer";
  EXPECT_EQ(Cash(t), start - 101) << "and moves nothing";
  // Same payout under a new key, so it is a new request and not a replay. It needs a code of its
  // own, and the one confirmed above went with the first payout.
  json again = payout;
  again["idempotentKey"] = "out-2";
  EXPECT_EQ(Post(t, "/api/pawapay/transferFromWallet", again)["status"], false) << "the code was spent";
  EXPECT_EQ(Cash(t), start - 101);
  EXPECT_EQ(LedgerSum(), 0);
}

// A stolen session must not redirect payouts: the registered mobile (or the contact
// number it falls back to) changes only with a code confirmed on it, once.
TEST_F(Payments, TheRegisteredMobileChangesOnlyWithACodeConfirmedOnItOnce) {
  const std::string t = Player("ann");
  const std::string mine = "+254712345678", other = "+254799999990", next = "+254711111111";
  int status = 0;
  // The session is valid and the number well formed; what is missing is a code confirmed on the
  // present number, hence 403.
  EXPECT_EQ(Post(t, "/api/auth/updateMobile", {{"mobile", other}}, &status)["status"], false);
  EXPECT_EQ(status, 403);
  EXPECT_EQ(Post(t, "/api/auth/updateMobile", {{"whatsapp", other}}, &status)["status"], false) << "nor through the contact number";
  // Checks the effect and not just the answer: had either refused update been stored, a code could
  // now be sent to the other number.
  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", other}})["status"], false)
      << "the registered number is still the old one";
  EXPECT_EQ(Post(t, "/api/auth/updateMobile", {{"whatsapp", mine}}, &status)["status"], true) << "the same number needs nothing";

  // The code is confirmed on the old number, since that is the one whose owner has to agree to the
  // change.
  Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mine}});
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mine}, {"otp", LastCode()}})["status"], true);
  // The contact number is sent unchanged beside the new mobile, so a single confirmed code is
  // enough for the whole request.
  EXPECT_EQ(Post(t, "/api/auth/updateMobile", {{"whatsapp", mine}, {"mobile", next}}, &status)["status"], true) << status;
  EXPECT_EQ(Post(t, "/api/auth/updateMobile", {{"mobile", other}}, &status)["status"], false) << "the code was spent";
  // Moves past the pause required between two codes; without it the request could be refused as a
  // burst and not because of the number.
  clock += 60;
  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", next}})["status"], true) << "codes go to the new number";
  EXPECT_EQ(outbox->Messages().back().mobile, next);

  const std::string u = Player("bob", "");
  EXPECT_EQ(Post(u, "/api/auth/updateMobile", {{"mobile", other}}, &status)["status"], true) << "a first number is given freely";
}

TEST_F(Payments, WrongCodesRunOutAndCodesAreNotSentInABurst) {
  const std::string t = Player("ann");
  const std::string mobile = "+254712345678";
  // The clock stands still between this request and the next, so the second falls inside the pause
  // and sends nothing.
  Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}});
  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}})["status"], false);
  EXPECT_EQ(outbox->Messages().size(), 1u);
  const std::string code = LastCode();
  const std::string wrong = code == "000000" ? "111111" : "000000";
  // Five wrong tries use the code up. After that even the right one is refused, so guessing cannot
  // go on until it hits.
  for (int i = 0; i < 5; ++i) Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", wrong}});
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", code}})["message"],
            "Too many wrong codes; ask for a new one");
  // 31 seconds clear the pause between codes. The new code also starts with its own tries, as its
  // first use succeeds.
  clock += 31;
  EXPECT_EQ(Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}})["status"], true);
  EXPECT_EQ(Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", LastCode()}})["status"], true);
  // A confirmed code holds for 300 seconds; 301 is the first whole second beyond that.
  clock += 301;
  // The withdrawal test below pays out with this same status, so the refusal here comes from the
  // code's age and not from the account.
  SetVerification("ann", "pending");
  EXPECT_EQ(Post(t, "/api/wallet/transferToBank", {{"phoneNumber", mobile}, {"amount", "100"}, {"idempotentKey", "w"}})["message"],
            "Confirm the payout with the code sent to your mobile first")
      << "a typed code stands for five minutes";
}

TEST_F(Payments, APhoneWithdrawalShowsItsChargesAndPaysTheAmountLessThem) {
  const std::string t = Player("ann");
  const std::string mobile = "+254712345678";
  SetVerification("ann", "pending");
  const double start = Cash(t);
  // The plus in the query string is escaped for the same reason as in a form; the JSON body
  // carries it as it is.
  const json quote = Post(t, "/api/wallet/transferToBankAmount?mobileNumber=%2B254712345678", {{"amount", "200"}, {"mobileNumber", mobile}});
  // 200 less 2 and 1 leaves 197. The last amount is text while the others are numbers, and JSON
  // comparison tells the two apart, so the types are checked as well.
  EXPECT_EQ(quote["data"], (json{{"originalAmount", 200}, {"pgPaymentCharges", 2}, {"networkCharges", 1}, {"amountAfterCharges", "197"}}));
  Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}});
  Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", LastCode()}});
  const json body = {{"phoneNumber", mobile}, {"amount", "200"}, {"idempotentKey", "w-1"}};
  const json paid = Post(t, "/api/wallet/transferToBank", body);
  EXPECT_EQ(paid["status"], true) << paid.dump();
  EXPECT_EQ(paid["data"]["amount"], "197");
  // The full 200 leaves the wallet, because the charges come out of the amount. The mobile-money
  // payout differs: there they are added to it.
  EXPECT_EQ(Cash(t), start - 200);
  EXPECT_EQ(Post(t, "/api/wallet/transferToBank", body), paid);
  EXPECT_EQ(Cash(t), start - 200);
}

TEST_F(Payments, ACardTopUpTakesTestCardsRefusesOthersAndKeepsNoCardData) {
  const std::string t = Player("ann");
  const double start = Cash(t);
  const json quote = Post(t, "/api/stripe/addToWalletFromCardAmount", {{"amount", "100"}})["data"];
  // 100 less the charge of 3 is 97. JSON numbers compare by value, so 97 and 97.0 would match each
  // other.
  EXPECT_EQ(quote, (json{{"amount", 100}, {"stripeCharges", 3}, {"amountAfterCharges", 97}, {"finalAmount", 97.0}}));
  // Builds a request carrying the correct quote, so that a refusal comes from the card fields.
  // Every call passes a key of its own.
  auto card = [&](const std::string& number, const std::string& month, const std::string& year, const std::string& cvc,
                  const std::string& key) {
    return json{{"amount", 100}, {"stripeCharges", 3}, {"amountAfterCharges", 97}, {"finalAmount", 97.0}, {"cardNumber", number},
                {"expMonth", month}, {"expYear", year}, {"cvc", cvc}, {"idempotentKey", key}};
  };
  // The first two numbers are well formed and are turned down by the sandbox provider. The rest
  // fail the field checks: a last digit that breaks the checksum, 15 digits, dashes instead of
  // spaces, months 13 and 00, a year already past on the fixture's 2027 clock, and a letter in the
  // security code.
  struct Case {
    json body;
    std::string message;
  } refused[] = {
      {card("4000 0000 0000 0002", "12", "30", "123", "c1"), "Your card was declined."},
      {card("4000 0000 0000 9995", "12", "30", "123", "c2"), "Your card has insufficient funds."},
      {card("4242 4242 4242 4241", "12", "30", "123", "c3"), "The card number is not valid"},
      {card("4242 4242 4242 424", "12", "30", "123", "c4"), "The card number is not valid"},
      {card("4242-4242-4242-4242", "12", "30", "123", "c5"), "The card number is not valid"},
      {card(kCanaryCard, "13", "30", "123", "c6"), "The card's expiry date is not valid"},
      {card(kCanaryCard, "00", "30", "123", "c7"), "The card's expiry date is not valid"},
      {card(kCanaryCard, "12", "20", "123", "c8"), "The card's expiry date is not valid"},
      {card(kCanaryCard, "12", "30", "12a", "c9"), "The card's security code is not valid"},
  };
  for (const Case& c : refused) EXPECT_EQ(Post(t, "/api/stripe/addToWalletFromCard", c.body)["message"], c.message) << c.body.dump();
  // Claims a charge of 0 and a credit of 100 with a good card. The server compares the quote with
  // its own figures, so the client cannot set its own charge.
  json tampered = card(kCanaryCard, "12", "30", kCanaryCvc, "c10");
  tampered["stripeCharges"] = 0;
  tampered["amountAfterCharges"] = 100;
  EXPECT_EQ(Post(t, "/api/stripe/addToWalletFromCard", tampered)["message"], "The quote has changed; ask for a new one");
  EXPECT_EQ(Cash(t), start);

  const json good = card(kCanaryCard, "12", "30", kCanaryCvc, "c11");
  const json paid = Post(t, "/api/stripe/addToWalletFromCard", good);
  EXPECT_EQ(paid["status"], true) << paid.dump();
  EXPECT_EQ(paid["message"], "Credit to wallet success");
  EXPECT_EQ(Cash(t), start + 97);
  EXPECT_EQ(Post(t, "/api/stripe/addToWalletFromCard", good), paid);
  EXPECT_EQ(Cash(t), start + 97) << "a retry is not charged again";
  {
    // The inner block gives the connection and statement back before the server is stopped. One
    // payment succeeded in this test, so the query needs no key to find it.
    auto c = module->State()->Db().Acquire();
    game::Statement s = c->Prepare("SELECT card_last4 FROM payments WHERE status = 'successful'");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), "4242");
  }
  // Stopped before the files are read, so that they are not still being written during the search.
  server.Stop();
  // Neither the number nor the security code is in any file of the data folder or in the log.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(server.DataDir())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str().find(kCanaryDigits), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.str().find(kCanaryCard), std::string::npos) << entry.path();
    // Three digits can turn up by chance in a database file, so the search is for the code right
    // after a quotation mark, as it would stand in stored JSON.
    EXPECT_EQ(bytes.str().find(std::string("\"") + kCanaryCvc), std::string::npos) << entry.path();
  }
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(kCanaryDigits), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kCanaryCard), std::string::npos) << line.text;
    // Log lines are searched for the bare three digits, which is stricter than the search of the
    // files.
    EXPECT_EQ(line.text.find(kCanaryCvc), std::string::npos) << line.text;
  }
}

TEST_F(Payments, TheOneTimeCodeIsInNoFileAndNoLogLine) {
  const std::string t = Player("ann");
  const std::string mobile = "+254712345678";
  Post(t, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}});
  const std::string code = LastCode();
  // The code is also typed back before the search, so both the sending and the checking have had
  // their chance to leave it somewhere.
  Post(t, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", code}});
  server.Stop();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(server.DataDir())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // Searched without a quotation mark in front, so the six digits must not occur in any form,
    // not even inside a longer number.
    EXPECT_EQ(bytes.str().find(code), std::string::npos) << entry.path();
  }
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
}

TEST_F(Payments, CashAndCoinsConvertAtTheCountrysRatesOnceAndExactly) {
  const std::string t = Player("ann");
  const double start = Cash(t);
  const json coins = Coins(t);
  // An ASSERT, because the lines below index into the list; brand-kick is expected first.
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_EQ(coins[0]["brandId"]["_id"], "brand-kick");
  EXPECT_EQ(coins[0]["brandId"]["countryConversion"][0]["depositAmount_realMoneyToCoin"], "100");
  EXPECT_EQ(coins[0]["brandId"]["countryConversion"][0]["withdrawalAmount_coinToRealMoney"], "0.5");
  EXPECT_EQ(coins[0]["balance"], 0.0);

  // 250 cash at 100 a coin is 2.5 coins.
  const json toCoins = {{"brandId", "brand-kick"}, {"amount", 2.5}, {"idempotentKey", "cc-1"}};
  // The amount counts coins, not cash: 2.5 coins at 100 each take 250 from the wallet.
  const json converted = Post(t, "/api/coin-wallet/creditUserCoinBalance", toCoins);
  EXPECT_EQ(converted["status"], true) << converted.dump();
  EXPECT_EQ(converted["data"]["walletType"], "coinWallet");
  EXPECT_EQ(Post(t, "/api/coin-wallet/creditUserCoinBalance", toCoins), converted);
  EXPECT_EQ(Cash(t), start - 250);
  EXPECT_EQ(Coins(t)[0]["balance"], 2.5);

  // 2 coins at 0.5 are 1 cash.
  const json toCash = {{"brandId", "brand-kick"}, {"amount", 2}, {"idempotentKey", "cc-2"}};
  // Coins come back at a far lower rate than they were bought: 2 coins give 1 cash. Cash then
  // stands at start - 250 + 1 = start - 249, and 2.5 - 2 leaves 0.5 coins.
  const json redeemed = Post(t, "/api/coin-wallet/redeemedCoinBalanceIntoWallet", toCash);
  EXPECT_EQ(redeemed["data"]["creditWalletResponse"]["amount"], 1.0) << redeemed.dump();
  EXPECT_EQ(redeemed["data"]["debitCoinWalletResponse"]["amount"], -2.0);
  EXPECT_EQ(Post(t, "/api/coin-wallet/redeemedCoinBalanceIntoWallet", toCash), redeemed);
  EXPECT_EQ(Cash(t), start - 249);
  EXPECT_EQ(Coins(t)[0]["balance"], 0.5);

  // Buying allows two decimals, so 3.333 fails, while redeeming takes whole coins. The 0.5 refused
  // for redeeming is exactly what the player still holds, so it fails for being a fraction and not
  // for lack of coins. A million coins would cost 100 million cash.
  struct Case {
    std::string path;
    json amount;
    std::string message;
  } refused[] = {
      {"/api/coin-wallet/creditUserCoinBalance", 3.333, "amount must be above 0 with at most two decimals"},
      {"/api/coin-wallet/creditUserCoinBalance", 0, "amount must be above 0 with at most two decimals"},
      {"/api/coin-wallet/creditUserCoinBalance", -100, "amount must be above 0 with at most two decimals"},
      {"/api/coin-wallet/creditUserCoinBalance", 1e6, "Insufficient balance"},
      {"/api/coin-wallet/redeemedCoinBalanceIntoWallet", 0.5, "amount must be a whole number of coins"},
      {"/api/coin-wallet/redeemedCoinBalanceIntoWallet", 5, "Insufficient coins"},
  };
  // Numbers the keys r0, r1 and so on, so that no row is answered as a replay of an earlier one.
  int n = 0;
  for (const Case& c : refused)
    EXPECT_EQ(Post(t, c.path, {{"brandId", "brand-kick"}, {"amount", c.amount}, {"idempotentKey", "r" + std::to_string(n++)}})["message"],
              c.message)
        << c.path << " " << c.amount;
  EXPECT_EQ(Post(t, "/api/coin-wallet/creditUserCoinBalance", {{"brandId", "no-such"}, {"amount", 1}, {"idempotentKey", "z"}})["message"],
            "No such brand coin");
  EXPECT_EQ(Cash(t), start - 249);
  EXPECT_EQ(LedgerSum(), 0);
}

TEST_F(Payments, TheTransactionsListTellsCashFromEachBrandsCoins) {
  const std::string t = Player("ann");
  Post(t, "/api/coin-wallet/creditUserCoinBalance", {{"brandId", "brand-kick"}, {"amount", 1}, {"idempotentKey", "a"}});
  Post(t, "/api/coin-wallet/creditUserCoinBalance", {{"brandId", "brand-star"}, {"amount", 2}, {"idempotentKey", "b"}});
  const json cash = Get(t, "/api/wallet/getWalletTransactions?count=20");
  // Each conversion leaves one row in the cash list, whichever brand it bought. Index 0 is thus
  // the brand-star purchase and index 2 the welcome credit, the oldest.
  ASSERT_EQ(cash.size(), 3u);  // welcome and two conversions, newest first
  for (const json& row : cash) EXPECT_EQ(row["walletType"], "wallet");
  EXPECT_EQ(cash[0]["operation"], "transfer");
  EXPECT_EQ(cash[2]["reason"], "Welcome credit");
  EXPECT_EQ(cash[2]["operation"], "credit");
  EXPECT_EQ(cash[2]["createdAt"], "2027-01-15T08:00:00.000Z");
  // With walletType and brandId the list shows the coin side of one brand, so the brand-star
  // purchase must not appear. Its amount is in coins, 1, and not the cash paid.
  const json kick = Get(t, "/api/wallet/getWalletTransactions?count=20&walletType=coinWallet&brandId=brand-kick");
  ASSERT_EQ(kick.size(), 1u);
  EXPECT_EQ(kick[0]["amount"], 1.0);
  EXPECT_EQ(kick[0]["bettingCompanyId"], "brand-kick");
  EXPECT_TRUE(Get(t, "/api/wallet/getWalletTransactions?count=20&walletType=coinWallet&brandId=brand-none").empty());
  const std::string bob = Player("bob");
  EXPECT_EQ(Get(bob, "/api/wallet/getWalletTransactions?count=20").size(), 1u) << "only the player's own rows";
}

// Every route that moves money, as a cheating client calls it: amounts that are not
// whole positive units within the limit, another player's id and a provider's answer
// claimed in the body, a key replayed with another body, another player's key. The
// money moves only as the server decides, on the token's own account, once.
TEST_F(Payments, EveryMoneyRouteHoldsAgainstACheatingClient) {
  const std::string ann = Player("ann");
  const std::string bob = Player("bob");
  const std::string bobId = Get(bob, "/api/auth/checkAuthentication")["data"]["_id"];
  SetVerification("ann", "verified");
  const std::string mobile = "+254712345678";
  const json card = {{"amount", 100}, {"stripeCharges", 3}, {"amountAfterCharges", 97}, {"finalAmount", 97.0},
                     {"cardNumber", kCanaryCard}, {"expMonth", "12"}, {"expYear", "30"}, {"cvc", kCanaryCvc}};
  // Each body is a valid request apart from its missing key, so a refusal in the loops below comes
  // from the one thing they change. The payout flag marks routes that first need a confirmed code.
  struct Route {
    const char* path;
    json body;
    bool payout;
  } routes[] = {
      {"/api/pawapay/addToWallet", {{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", mobile}}, false},
      {"/api/pawapay/transferFromWallet", {{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", mobile}}, true},
      {"/api/wallet/addToWallet", {{"phonenumber", mobile}, {"amount", "50"}, {"currency", "KES"}}, false},
      {"/api/wallet/transferToBank", {{"phoneNumber", mobile}, {"amount", "100"}}, true},
      {"/api/stripe/addToWalletFromCard", card, false},
      {"/api/coin-wallet/creditUserCoinBalance", {{"brandId", "brand-kick"}, {"amount", 1}}, false},
      {"/api/coin-wallet/redeemedCoinBalanceIntoWallet", {{"brandId", "brand-kick"}, {"amount", 1}}, false},
  };
  // Counts started payments whatever their state, which a balance cannot show for one still
  // pending. The -1 stands for a query without a row and equals no expected count.
  auto payments = [&] {
    auto c = module->State()->Db().Acquire();
    game::Statement s = c->Prepare("SELECT COUNT(*) FROM payments");
    return s.Step() ? s.Int(0) : -1;
  };
  // A payout needs a code typed first; a cheat must not be stopped only by its absence.
  auto confirm = [&] {
    // 31 seconds clear the pause between two codes, so each call gets a fresh one even when the
    // last is still unspent.
    clock += 31;
    Post(ann, "/api/auth/mobileNumberVerification", {{"mobileNumber", mobile}});
    Post(ann, "/api/auth/verifyMobileNumber", {{"mobileNumber", mobile}, {"otp", LastCode()}});
  };
  const double annStart = Cash(ann), bobStart = Cash(bob);
  const json annCoins = Coins(ann);
  int key = 0;
  // Gives a new key on each call. Reusing one would get the mismatch refusal for a known key, and
  // the check meant to be tested would not be reached.
  auto fresh = [&key] { return "cheat-" + std::to_string(key++); };

  // Amounts that are no whole positive number within the limit, as text and as numbers.
  const json textAmounts[] = {"-5", "0", "2.5", "1e3", "99999999999", "", "abc", " 100", "100 "};
  const json numberAmounts[] = {-5, 0, 0.001, 1e12, -1e300, "abc", nullptr};
  for (const Route& r : routes) {
    // The route's own sample amount shows whether it takes numbers or text, and that picks the
    // list of bad amounts.
    const bool numeric = r.body["amount"].is_number();
    // The two lists differ in length and so in array type; wrapping both as spans gives the
    // conditional one common type.
    for (const json& amount : numeric ? std::span<const json>(numberAmounts) : std::span<const json>(textAmounts)) {
      if (r.payout) confirm();
      json body = r.body;
      body["amount"] = amount;
      body["idempotentKey"] = fresh();
      int status = 0;
      const json answer = Post(ann, r.path, body, &status);
      // Routes refuse in different ways: an HTTP error, a status other than true, or an id of 0.
      // An answer without a status counts as refused too, so the proof that nothing moved lies in
      // the balances and the payment count after the loops.
      const bool refused = status != 200 || answer.value("status", json(false)) != json(true) || answer.value("id", 1) == 0;
      EXPECT_TRUE(refused) << r.path << " " << amount.dump() << " -> " << status << " " << answer.dump();
    }
  }
  // Gives any payment started by mistake the time to settle, so that it would show in the balance
  // read next.
  clock += 10;
  EXPECT_EQ(Cash(ann), annStart) << "no amount a cheat typed moved any cash";
  EXPECT_EQ(Coins(ann), annCoins);
  EXPECT_EQ(payments(), 0) << "nor started a payment";

  // Another player's id or a provider's answer claimed in the body: the request is
  // refused whole, on either account nothing moves.
  const json claims[] = {{{"userId", bobId}}, {{"playerId", bobId}}, {{"userName", "bob"}}, {{"status", "successful"}},
                         {{"state", "successful"}}, {{"paid", true}}};
  for (const Route& r : routes) {
    for (const json& claim : claims) {
      if (r.payout) confirm();
      json body = r.body;
      // Adds the claimed field to an otherwise valid request. Claims are refused and not silently
      // dropped, so the message has to name an unknown field.
      body.update(claim);
      body["idempotentKey"] = fresh();
      int status = 0;
      const json answer = Post(ann, r.path, body, &status);
      EXPECT_EQ(status, 400) << r.path << " " << claim.dump() << " -> " << answer.dump();
      EXPECT_NE(answer.value("message", std::string()).find("unknown field"), std::string::npos) << answer.dump();
    }
  }
  // A currency the client names is not the one it is paid in: the player's own is.
  const json topup = Post(ann, "/api/wallet/addToWallet",
                          {{"phonenumber", mobile}, {"amount", "50"}, {"currency", "USD"}, {"idempotentKey", fresh()}});
  EXPECT_EQ(topup["currency"], "KES") << topup.dump();
  const std::string followed = "/api/collections/status/" + std::to_string(topup.value("id", 0));
  // The first status request is answered pending however late it comes, so it is made before the
  // clock moves; the one after it gets the final answer.
  Get(ann, followed);
  clock += 10;
  EXPECT_EQ(Get(ann, followed)["status"], "successful");
  EXPECT_EQ(Cash(bob), bobStart);
  EXPECT_EQ(Cash(ann), annStart + 50) << "only the top-up, once its operator said yes";

  // A key replayed with another body is refused; the same body gets the first answer;
  // another player's use of the key is their own request, not a look at the first answer.
  const json deposit = {{"amount", "100"}, {"correspondent", "MPESA_KEN"}, {"phoneNumber", mobile}, {"idempotentKey", "replayed"}};
  const json first = Post(ann, "/api/pawapay/addToWallet", deposit);
  ASSERT_EQ(first["status"], true) << first.dump();
  // The count after the first deposit is the baseline: ann's two replays must leave it as it is,
  // and bob's request must raise it by one.
  const int started = payments();
  // Only the amount differs, ten times the first. The key is tied to the body it first came with,
  // so this gets 422 and neither the first answer nor a new payment.
  json bigger = deposit;
  bigger["amount"] = "1000";
  int status = 0;
  EXPECT_EQ(Post(ann, "/api/pawapay/addToWallet", bigger, &status)["message"], "This idempotency key was used for another request");
  EXPECT_EQ(status, 422);
  EXPECT_EQ(Post(ann, "/api/pawapay/addToWallet", deposit), first);
  EXPECT_EQ(payments(), started) << "neither replay started a payment";
  // The very same body and key with bob's token. Keys are kept per player, so he gets neither
  // ann's stored answer nor a mismatch error.
  const json bobs = Post(bob, "/api/pawapay/addToWallet", deposit);
  EXPECT_NE(bobs["data"], first["data"]) << "bob's request under ann's key is his own payment";
  EXPECT_EQ(payments(), started + 1);
  EXPECT_EQ(LedgerSum(), 0);
}

}  // namespace
