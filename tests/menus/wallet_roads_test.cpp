// The wallet pop-up of the main menu through the UI driver against the real game
// backend and its payment sandboxes, where an answer goes missing on the way: the
// page is freed at its deadline and says so, the retry carries the same key, and
// the lost request arriving late at the server moves no money a second time. And
// the pop-ups of the quotes, whatever they say.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include <nlohmann/json.hpp>

#include "client/api/player_data.h"
#include "client/api/record_io.h"
#include "client/services/localized_text.h"
#include "client/wallet/stripe_payment_manager.h"
#include "tests/menus/real_backend.h"

namespace {

constexpr const char* kCardPath = "/stripe/addToWalletFromCard";

class WalletRoads : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    BeforeMenu();
    if (HasFatalFailure()) return;
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return driver.Read("Balance") == "KES 1000"; })) << driver.Read("Balance");
    ASSERT_TRUE(RunUntil([&] { return driver.CanPress("WalletButton"); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("WalletButton"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("1000 KES"); })) << driver.Screen();
  }
  double Cash() {
    return Call(http::Method::Get, "/wallet/walletBalance", {}, APIManager::BareToken())["data"].value("balance", -1.0);
  }
  void TypeCard(const char* last4) {
    for (const char* f : {"CardNumber1", "CardNumber2", "CardNumber3"}) driver.Type(f, "4242");
    driver.Type("CardNumber4", last4);
    driver.Type("CardMonth", "12");
    driver.Type("CardYear", "30");
    driver.Type("CardCvc", "735");
  }
  std::string FieldText(std::string_view name) {
    auto* f = driver.Get(name).GetComponent<engine::ui::InputField>();
    return f ? f->GetText() : "(no field)";
  }
  static std::string KeyOf(const fakes::RecordedRequest& r) {
    return nlohmann::json::parse(r.body, nullptr, false).value("idempotentKey", std::string());
  }
  // What the player had done before this start (signed in, the main menu not open yet).
  virtual void BeforeMenu() {}
};

TEST_F(WalletRoads, ACardPaymentWithNoAnswerFreesThePageAtItsDeadlineAndItsRetryIsChargedOnce) {
  ASSERT_TRUE(driver.Press("CardTopup"));
  driver.Type("CardAmount", "100");
  ASSERT_TRUE(driver.Press("CardQuote"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("You will get 97 USD after topup"); })) << driver.Screen();
  driver.Press("Ok");

  client.HoldNext(kCardPath);
  TypeCard("4242");
  ASSERT_TRUE(driver.Press("CardPay"));
  driver.Frames(3);
  ASSERT_TRUE(client.Held());
  EXPECT_TRUE(Loading()) << "the payment is in flight";
  EXPECT_TRUE(driver.IsShown("CardPay"));
  EXPECT_TRUE(FieldText("CardNumber1").empty()) << "the card lives in the request only";

  // Short of the deadline the page waits; at it, the page is free again and says why.
  driver.Frames(static_cast<int>(StripePaymentManager::kAnswerSeconds) - 2, 1.0);
  EXPECT_TRUE(Loading());
  driver.Frames(3, 1.0);
  ASSERT_TRUE(driver.IsShown(Localize(StripePaymentManager::kNoAnswerText))) << driver.Screen();
  EXPECT_FALSE(Loading());
  driver.Press("Ok");
  EXPECT_TRUE(driver.IsShown("CardPay")) << "the player stays on the card page to try again";
  EXPECT_DOUBLE_EQ(Cash(), 1000);

  TypeCard("4242");
  ASSERT_TRUE(driver.Press("CardPay"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Credit to wallet success"); })) << driver.Screen();
  const auto sent = client.RequestsTo(kCardPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(KeyOf(sent[0]).empty());
  EXPECT_EQ(KeyOf(sent[1]), KeyOf(sent[0])) << "the retry of the same top-up carries its key";
  EXPECT_DOUBLE_EQ(Cash(), 1097);

  // The lost request reaches the server after all: the first answer again, no second charge.
  http::Request late = *client.Held();
  std::optional<http::Response> answer;
  direct.Send(late, [&](const http::Response& r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] {
    direct.Poll();
    return answer.has_value();
  }));
  EXPECT_EQ(nlohmann::json::parse(answer->body, nullptr, false).value("message", std::string()), "Credit to wallet success");
  EXPECT_DOUBLE_EQ(Cash(), 1097);
}

// Every money road but the card's: its request lost on the way, the loading overlay gives
// up and offers to send it again; the retry carries the same key, the server moves the
// money once, and the lost request arriving late gets the first answer again.
struct LostAnswer {
  const char* name;
  void (*walk)(class LostAnswers&);  // up to the press that sends the money request
  const char* path;
  const char* press;
  const char* shown;  // once the retry is answered
  double after;       // the cash balance then (the deposit's once its operator said yes)
};

void PrintTo(const LostAnswer& road, std::ostream* os) { *os << road.name; }

constexpr const char* kCode = "135790";

class LostAnswers : public WalletRoads, public ::testing::WithParamInterface<LostAnswer> {
 public:
  using WalletRoads::driver;  // the roads' walks drive it
  static void SetUpTestSuite() { ::setenv("DF_SANDBOX_CODE", kCode, 1); }
  static void TearDownTestSuite() { ::unsetenv("DF_SANDBOX_CODE"); }
  void TearDown() override {
    WalletRoads::TearDown();
    GlobalSettings::ResetInstance();
  }
  void BeforeMenu() override {
    GlobalSettings kenya = GlobalSettings::Instance();
    kenya.waLocals = {{"Kenya", "KES", "Default", "", "254"}};
    GlobalSettings::SetInstance(kenya);
    AskVerification();
  }
  // The identity verification asked for, as the verification page does: money may go out.
  void AskVerification() {
    const std::string token = tokens["ann"];
    auto upload = [&](const char* name) {
      const auto up = Call(http::Method::Post, "/uploadUserData", {{"base64", "cGljdHVyZQ=="}, {"name", std::string(name) + ".jpg"},
                                                                   {"idempotentKey", std::string("verify-") + name}}, token);
      return up.value("url", std::string());
    };
    const std::string id = upload("id"), selfie = upload("selfie");
    const auto asked = Call(http::Method::Post, "/userVerification",
                            {{"id_type", "national_id"}, {"id_number", "12345678"}, {"url", id}, {"selfie", selfie}}, token);
    ASSERT_EQ(asked.value("success", false), true) << asked.dump();
    // Logged in again, the profile as the log-in keeps it: the mobile payouts go to, the
    // verification asked.
    const auto login = Call(http::Method::Post, "/auth/loginwithTavrin", {{"userName", "ann"}, {"password", kPassword}});
    const auto profile = JSONNode::Parse(login["data"].dump());
    ASSERT_TRUE(profile) << login.dump();
    MainUser::SetPlayerData(ReadRecord<PlayerData>(*profile));
    ASSERT_EQ(MainUser::GetPlayerData()->verificationId.status, "pending") << login.dump();
    tokens["ann"] = MainUser::GetPlayerData()->token;
    APIManager::SetToken("b " + tokens["ann"]);
  }
  void Wait(const char* text) { ASSERT_TRUE(RunUntil([&] { return driver.IsShown(text); })) << text << "\n" << driver.Screen(); }
  void Pop(const char* text) {
    Wait(text);
    ASSERT_TRUE(driver.Press("Ok"));
  }
};

void ToCoins(LostAnswers& t) { t.driver.Type("CoinConvertInput", "250"); }
void ToCash(LostAnswers& t) {
  ToCoins(t);
  ASSERT_TRUE(t.driver.Press("ConvertToCoin"));
  t.Pop("Converted Succesfuly");
  t.Wait("750 KES");
  t.driver.Type("CashConvertInput", "2");
}
void Deposit(LostAnswers& t) {
  ASSERT_TRUE(t.driver.Press("MobileMoneyIn"));
  t.driver.Type("DepositAmount", "100");
  ASSERT_TRUE(t.driver.Press("DepositQuote"));
  t.Pop("You will get 98 KES in your wallet");
  t.driver.Type("DepositMobile", "712345678");
  t.driver.Type("DepositMobileConfirm", "712345678");
}
void Payout(LostAnswers& t) {
  ASSERT_TRUE(t.driver.Press("MobileMoneyOut"));
  t.driver.Type("PayoutAmount", "100");
  ASSERT_TRUE(t.driver.Press("PayoutQuote"));
  t.Pop("101 KES will be taken from your wallet");
  t.driver.Type("PayoutMobile", "712345678");
  t.driver.Type("PayoutMobileConfirm", "712345678");
  ASSERT_TRUE(t.driver.Press("PayoutSendCode"));
  t.Pop("We sent a code to your mobile number");
  t.driver.Type("PayoutCode", kCode);
}
void Withdrawal(LostAnswers& t) {
  ASSERT_TRUE(t.driver.Press("PhoneWithdraw"));
  t.driver.Type("WithdrawAmount", "200");
  t.driver.Type("WithdrawMobile", "712345678");
  t.driver.Type("WithdrawMobileConfirm", "712345678");
  ASSERT_TRUE(t.driver.Press("WithdrawSubmit"));
  t.Pop("OTP has been sent");
  t.Wait("We sent a code to your mobile number");
  t.driver.Type("WithdrawCode", kCode);
}
void Topup(LostAnswers& t) {
  ASSERT_TRUE(t.driver.Press("PhoneTopup"));
  t.driver.Type("TopupAmount", "50");
  t.driver.Type("TopupMobile", "712345678");
  t.driver.Type("TopupMobileConfirm", "712345678");
}

TEST_P(LostAnswers, TheRetryOfARequestWithNoAnswerCarriesItsKeyAndMovesTheMoneyOnce) {
  const LostAnswer& road = GetParam();
  road.walk(*this);
  ASSERT_FALSE(HasFatalFailure());
  const double before = Cash();

  client.HoldNext(road.path);
  ASSERT_TRUE(driver.Press(road.press));
  // (A code is checked first on the roads that ask for one.)
  ASSERT_TRUE(RunUntil([&] { return client.Held().has_value(); })) << driver.Screen();
  EXPECT_TRUE(Loading()) << "the request is in flight";
  // The overlay's wait runs out: it offers the same request again.
  for (int s = 0; s < 30 && !driver.CanPress("Retry"); ++s) driver.Frames(1, 1.0);
  ASSERT_TRUE(driver.CanPress("Retry")) << driver.Screen();
  EXPECT_FALSE(Loading());
  EXPECT_DOUBLE_EQ(Cash(), before) << "nothing reached the server";

  ASSERT_TRUE(driver.Press("Retry"));
  Wait(road.shown);
  const auto sent = client.RequestsTo(road.path);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(KeyOf(sent[0]).empty());
  EXPECT_EQ(KeyOf(sent[1]), KeyOf(sent[0])) << "the retry carries the action's key";
  ASSERT_TRUE(RunUntil([&] { return Cash() == road.after; })) << Cash();

  // The lost request reaches the server after all: the first answer again, nothing moves.
  http::Request late = *client.Held();
  std::optional<http::Response> answer;
  direct.Send(late, [&](const http::Response& r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] {
    direct.Poll();
    return answer.has_value();
  }));
  const auto answers = client.AnswersTo(road.path);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answer->body, answers[0]) << "the server answers a repeated key with its first answer";
  EXPECT_DOUBLE_EQ(Cash(), road.after);
  EXPECT_FALSE(driver.CanPress("Retry"));
}

// A server's "data not found" means a wrong code at the code step only: at a quote it is
// shown as it was sent, under the road's own title, and nothing moves.
TEST_F(LostAnswers, DataNotFoundAtAQuoteIsShownAsSentNotAsAWrongCode) {
  struct Quote {
    const char* open;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* press;
    const char* path;
    const char* title;
    const char* back;  // the control that leaves the road again
  };
  const Quote quotes[] = {
      {"PhoneWithdraw", {{"WithdrawAmount", "200"}, {"WithdrawMobile", "712345678"}, {"WithdrawMobileConfirm", "712345678"}},
       "WithdrawSubmit", "/wallet/transferToBankAmount", "Withdraw Failed", "WithdrawDone"},
      {"MobileMoneyOut", {{"PayoutAmount", "100"}}, "PayoutQuote", "/pawapay/transferFromWalletAmount", "Server Response", "PayoutBack"},
      {"MobileMoneyIn", {{"DepositAmount", "100"}}, "DepositQuote", "/pawapay/addToWalletAmount", "Server Response", "DepositBack"},
  };
  for (const Quote& q : quotes) {
    SCOPED_TRACE(q.path);
    ASSERT_TRUE(driver.Press(q.open)) << driver.Screen();
    for (const auto& [field, text] : q.typed) driver.Type(field, text);
    client.AnswerNext(q.path, R"({"status":false,"message":"data not found","data":""})");
    ASSERT_TRUE(driver.Press(q.press)) << driver.Screen();
    Wait("data not found");
    EXPECT_TRUE(driver.IsShown(q.title)) << driver.Screen();
    EXPECT_FALSE(driver.IsShown("OTP code is wrong"));
    ASSERT_TRUE(driver.Press("Ok"));
    EXPECT_EQ(client.RequestsTo("/auth/mobileNumberVerification").size(), 0u) << "no code is asked for after a refused quote";
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
    if (driver.CanPress(q.back)) driver.Press(q.back);
    ASSERT_TRUE(RunUntil([&] { return driver.CanPress(q.open); })) << driver.Screen();
  }
  EXPECT_DOUBLE_EQ(Cash(), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Wallet, LostAnswers,
    ::testing::Values(LostAnswer{"CashIntoCoins", ToCoins, "/coin-wallet/creditUserCoinBalance", "ConvertToCoin", "Converted Succesfuly", 750},
                      LostAnswer{"CoinsIntoCash", ToCash, "/coin-wallet/redeemedCoinBalanceIntoWallet", "ConvertToCash", "Converted Succesfuly", 751},
                      LostAnswer{"MobileMoneyDeposit", Deposit, "/pawapay/addToWallet", "DepositSubmit", "Deposit requested", 1098},
                      LostAnswer{"MobileMoneyPayout", Payout, "/pawapay/transferFromWallet", "PayoutConfirm",
                                 "100 KES sent to the mobile ending 5678", 899},
                      LostAnswer{"PhoneWithdrawal", Withdrawal, "/wallet/transferToBank", "WithdrawConfirm", "Withdraw is successful", 800},
                      LostAnswer{"PhoneTopup", Topup, "/wallet/addToWallet", "TopupSubmit", "SUCCESSFUL", 1050}),
    [](const ::testing::TestParamInfo<LostAnswer>& info) { return std::string(info.param.name); });

}  // namespace
