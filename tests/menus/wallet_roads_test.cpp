// The wallet pop-up of the main menu through the UI driver against the real game
// backend and its payment sandboxes, where an answer goes missing on the way: the
// page is freed at its deadline and says so, the retry carries the same key, and
// the lost request arriving late at the server moves no money a second time.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/wallet/stripe_payment_manager.h"
#include "tests/menus/real_backend.h"

namespace {

constexpr const char* kCardPath = "/stripe/addToWalletFromCard";

class WalletRoads : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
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
  ASSERT_TRUE(driver.IsShown(StripePaymentManager::kNoAnswerText)) << driver.Screen();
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

}  // namespace
