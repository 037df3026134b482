// The wallet's rules on typed text and money.
#include "client/wallet/wallet_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "client/wallet/action_key.h"
#include "client/wallet/transaction_view.h"

namespace {

// The texts sit on both sides of each limit. "2147483648" has ten digits and fails only the range
// check, while "99999999999" is already refused for its length. "025" passes because a leading
// zero does not change the value 25.
TEST(WalletRules, TheAmountRuleTakesWholeNumbersFromTheMinimumUp) {
  struct Case {
    const char* text;
    bool wrong;
  } cases[] = {{"", true},           {"24", true},          {"25", false},      {"abc", true},  {"-5", true},
               {"2147483647", false}, {"2147483648", true}, {"99999999999", true}, {"25.5", true}, {" 25", true},
               {"025", false}};
  for (const Case& c : cases) EXPECT_EQ(wallet::CheckAmount(c.text, 25), c.wrong) << "\"" << c.text << "\"";
  EXPECT_EQ(wallet::ParseWhole("-5"), -5);
  // The lowest 32-bit value is accepted because the digits are summed in 64 bits before the sign
  // is applied; its positive counterpart would not fit in 32.
  EXPECT_EQ(wallet::ParseWhole("-2147483648"), INT32_MIN);
}

// Unlike an amount, a phone number may hold no sign at all. The rows with "+", "&" and a space
// show that one foreign character anywhere is enough to refuse the text.
TEST(WalletRules, PhoneNumbersAreDigitsWithoutALeadingZeroAndConfirmedExactly) {
  struct Case {
    const char* text;
    bool wrong;
  } phones[] = {{"712345678", false}, {"0712345678", true}, {"", true}, {"7123+45", true}, {"71234&x=1", true}, {"7 12", true}};
  for (const Case& c : phones) EXPECT_EQ(wallet::CheckPhoneDigits(c.text), c.wrong) << c.text;
  EXPECT_TRUE(wallet::CheckConfirmation("", "712345678"));
  // The two numbers differ only in the last digit, so a comparison of length or beginning would
  // miss it.
  EXPECT_TRUE(wallet::CheckConfirmation("712345679", "712345678"));
  EXPECT_FALSE(wallet::CheckConfirmation("712345678", "712345678"));
}

TEST(WalletRules, ThePrefixIsTheFirstCallingCodeOfTheCurrencyElseThePreviousOne) {
  // KES is listed twice with different codes to make the order matter, and USD is left out to
  // reach the fallback.
  const std::vector<wallet::CallingCode> codes{{"KES", "254"}, {"NGN", "234"}, {"KES", "999"}};
  EXPECT_EQ(wallet::MobileExtension(codes, "KES", ""), "+254") << "the first entry wins";
  EXPECT_EQ(wallet::MobileExtension(codes, "NGN", "+254"), "+234");
  EXPECT_EQ(wallet::MobileExtension(codes, "USD", "+254"), "+254") << "no entry: the prefix stays";
  // With no entry and no earlier prefix the result stays empty, without even a "+".
  EXPECT_EQ(wallet::MobileExtension(codes, "USD", ""), "");
}

// The row ending in 9 has the right total length, 4 + 9 = 13, so only the comparison of the ending
// refuses it. The row with the leading 0 comes to 14 characters and already fails on length.
TEST(WalletRules, APayoutNumberMustBeTheRegisteredMobileWithItsPrefix) {
  struct Case {
    const char* prefix;
    const char* typed;
    const char* registered;
    bool same;
  } cases[] = {
      {"+254", "712345678", "+254712345678", true},
      {"+254", "712345678", "254712345678", false},  // stored without "+": refused, not guessed
      {"+254", "712345679", "+254712345678", false},
      {"+254", "0712345678", "+254712345678", false},
      {"", "712345678", "+254712345678", false},      // no prefix known yet
      {"+254", "712345678", "", false},               // no registered mobile
      {"+25", "4712345678", "+254712345678", true},    // the same whole number
  };
  for (const Case& c : cases)
    EXPECT_EQ(wallet::IsRegisteredMobile(c.prefix, c.typed, c.registered), c.same) << c.prefix << " " << c.typed << " " << c.registered;
}

TEST(WalletRules, ConversionsPreviewTheNumberThatIsSent) {
  const auto hundred = wallet::ParseRate("100");
  const auto half = wallet::ParseRate("0.5");
  // Stops the test here if either rate is missing, since reading an empty optional below would be
  // undefined.
  ASSERT_TRUE(hundred && half);
  // 250 cash at 100 per coin is 250 hundredths of a coin, shown as "2.5".
  EXPECT_EQ(wallet::MinorText(wallet::CoinsForCash(250, *hundred)), "2.5");
  // 7 coins at a half are 7 * 100 * 5000 / 10000 = 350 hundredths of cash.
  EXPECT_EQ(wallet::MinorText(wallet::CashForCoins(7, *half)), "3.5");
  // 250 / 3 is shown and sent as 83.33: the same rounded number.
  EXPECT_EQ(wallet::CoinsForCash(250, *wallet::ParseRate("3")), 8333);
  EXPECT_EQ(wallet::MinorText(8333), "83.33");
}

// Expected rates are scaled by 10^4, so "0.0001" is the smallest one accepted, as 1. "1.23456" is
// refused for its fifth decimal instead of being cut to four.
TEST(WalletRules, RatesAreReadWithAPointWhateverTheDevicesNumberFormatAndZeroIsRefused) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> rate;
  } cases[] = {{"100", 1'000'000}, {"0.5", 5'000}, {"0.0001", 1}, {"0", std::nullopt},   {"0.0", std::nullopt},
               {"-1", std::nullopt}, {"0,5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"1.23456", std::nullopt}};
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new locale owns the facet and frees it, so nothing is deleted here. Text conversions that
  // follow the global C++ locale, such as a newly made stream, would now expect a comma.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  for (const Case& c : cases) EXPECT_EQ(wallet::ParseRate(c.text), c.rate) << c.text;
  // The global locale belongs to the whole process, so it is put back before other tests run; the
  // same rows must then give the same results under it.
  std::locale::global(old);
  for (const Case& c : cases) EXPECT_EQ(wallet::ParseRate(c.text), c.rate) << c.text;
}

// 1250, 1205 and 1200 cover the three endings: a dropped zero, a kept zero and no fraction. -350
// checks that the sign is taken off before the division, so the cents do not come out negative.
TEST(WalletRules, MoneyIsShownFromMinorUnits) {
  struct Case {
    std::int64_t minor;
    const char* text;
  } cases[] = {{1250, "12.5"}, {1205, "12.05"}, {1200, "12"}, {0, "0"}, {-350, "-3.5"}, {5, "0.05"}};
  for (const Case& c : cases) EXPECT_EQ(wallet::MinorText(c.minor), c.text);
  EXPECT_EQ(wallet::ToMinor(12.5), 1250);
  EXPECT_EQ(wallet::ToMinor(0.29), 29) << "not 28 from the float's error";
}

// "SUCCESSFUL" is shown just like the final word yet does not end the following, so the decision
// has to be made on the status as received, not on the shown text.
TEST(WalletRules, OnlyTheExactFinalWordsEndTheFollowingOfATopUpWhichBacksOffAndEnds) {
  struct Case {
    const char* status;
    bool final;
    const char* shown;
  } cases[] = {{"successful", true, "SUCCESSFUL"}, {"failed", true, "FAILED"}, {"pending", false, "PENDING"},
               {"in_progress", false, "IN PROGRESS"}, {"SUCCESSFUL", false, "SUCCESSFUL"}, {"Failed", false, "FAILED"}};
  for (const Case& c : cases) {
    EXPECT_EQ(wallet::IsFinalStatus(c.status), c.final) << c.status;
    EXPECT_EQ(wallet::ShownStatus(c.status), c.shown);
  }
  EXPECT_EQ(wallet::PollDelaySeconds(0), 1);
  EXPECT_EQ(wallet::PollDelaySeconds(1), 2);
  EXPECT_EQ(wallet::PollDelaySeconds(2), 4);
  EXPECT_EQ(wallet::PollDelaySeconds(3), 8);
  // The last permitted request still waits 8 seconds; the next number, kMaxPolls itself, is the
  // first without a delay.
  EXPECT_EQ(wallet::PollDelaySeconds(wallet::kMaxPolls - 1), 8);
  EXPECT_EQ(wallet::PollDelaySeconds(wallet::kMaxPolls), std::nullopt) << "the following has a limit";
}

TEST(WalletRules, CardFieldsNeedDigitsTheLuhnSumAndARealMonth) {
  // Month, year and CVC stay empty because the number check reads only the four groups.
  auto card = [](const char* a, const char* b, const char* c, const char* d) {
    wallet::CardFields f;
    f.group[0] = a;
    f.group[1] = b;
    f.group[2] = c;
    f.group[3] = d;
    return f;
  };
  // From the right, each pair gives 2 + 8 = 10, and eight pairs make 80. Ending in 1 instead makes
  // 79, which is refused below.
  EXPECT_TRUE(wallet::CardNumberValid(card("4242", "4242", "4242", "4242")));
  // Doubling a 5 exceeds 9, so this number covers the subtraction: 24 from the fours and 6 * 6 =
  // 36 from the fives make 60.
  EXPECT_TRUE(wallet::CardNumberValid(card("5555", "5555", "5555", "4444")));
  EXPECT_FALSE(wallet::CardNumberValid(card("4242", "4242", "4242", "4241"))) << "Luhn";
  EXPECT_FALSE(wallet::CardNumberValid(card("4242", "4242", "4242", "424"))) << "three of four full";
  EXPECT_FALSE(wallet::CardNumberValid(card("4242", "4242", "4242", "42a2")));
  EXPECT_EQ(wallet::CardNumberText(card("4242", "4242", "4242", "4242")), "4242 4242 4242 4242");
  struct Month {
    const char* text;
    bool valid;
  } months[] = {{"01", true}, {"12", true}, {"00", false}, {"13", false}, {"1", false}, {"1a", false}};
  for (const Month& m : months) EXPECT_EQ(wallet::MonthValid(m.text), m.valid) << m.text;
  EXPECT_TRUE(wallet::YearValid("30"));
  EXPECT_FALSE(wallet::YearValid("2030"));
  EXPECT_TRUE(wallet::CvcValid("735"));
  EXPECT_FALSE(wallet::CvcValid("73"));
  EXPECT_FALSE(wallet::CvcValid("7a5"));
  wallet::CardFields f = card("4242", "4242", "4242", "4242");
  f.cvc = "735";
  wallet::Wipe(f);
  EXPECT_TRUE(f.group[0].empty() && f.cvc.empty());
}

// The text passed to For stands for the action, here an amount and a mobile, so a change in either
// has to give another key.
TEST(WalletRules, OneKeyPerActionUntilItsAnswerComes) {
  ActionKey key;
  const std::string first = key.For("100|+254712345678");
  EXPECT_EQ(key.For("100|+254712345678"), first) << "a retry of the same action";
  EXPECT_NE(key.For("200|+254712345678"), first) << "another amount is another action";
  // Asks for this key just before the answer, so that Answered is the only thing between the two
  // requests compared.
  const std::string second = key.For("200|+254712345678");
  key.Answered();
  EXPECT_NE(key.For("200|+254712345678"), second) << "after an answer a press is a new action";
}

// The coin and match rows are copies of the cash row with a few fields changed. The match
// therefore keeps the "wallet" type, which is why the "coinWallet" filter finds one row of three.
TEST(WalletRules, TransactionRowsAndFilters) {
  WalletTransaction cash;
  cash.amount = -12.5;
  cash.balance = 987.5;
  cash.operation = "betPurchase";
  cash.walletType = "wallet";
  cash.createdAt = cash.updatedAt = "2027-01-15T08:00:00.000Z";
  WalletTransaction coin = cash;
  coin.operation = "refund";
  coin.walletType = "coinWallet";
  WalletTransaction match = cash;
  match.hasMatch = true;
  match.match.playerOneUserName = "bob";
  match.match.playerTwoUserName = "ann";
  match.match.playerOneGoal = "3";
  match.match.playerTwoGoal = "1";
  const std::vector<WalletTransaction> all{cash, coin, match};
  EXPECT_EQ(TransactionFilter::Apply("All", all).size(), 3u);
  EXPECT_EQ(TransactionFilter::Apply("coinWallet", all).size(), 1u);
  EXPECT_TRUE(TransactionFilter::Apply("none", all).empty());
  const TransactionTexts a = DescribeTransaction(cash, "ann");
  EXPECT_EQ(a.amount, "-12.5");
  EXPECT_EQ(a.operation, "Bet Purchase");
  // The shown time keeps the date, hours and minutes of the sent text and drops the seconds and
  // the zone mark.
  EXPECT_EQ(a.initiated, "2027-01-15 08:00");
  EXPECT_EQ(a.score, "-");
  EXPECT_EQ(DescribeTransaction(coin, "ann").operation, "refund") << "an unknown word as sent";
  EXPECT_EQ(DescribeTransaction(coin, "ann").type, "Coin Wallet");
  const TransactionTexts m = DescribeTransaction(match, "ann");
  EXPECT_EQ(m.opponent, "bob") << "the local player as player two";
  // The score keeps player one's goals first even though the viewer, ann, is player two; her 1
  // against 3 is what makes the result "Lose".
  EXPECT_EQ(m.score, "3 : 1");
  EXPECT_EQ(m.winLose, "Lose");
}

}  // namespace
