// The payment roads of the wallet: mobile-money deposits and payouts (two
// forms), card top-ups, brand coin conversions and the one-time codes that guard
// payouts. The server decides every amount from the player's typed whole units
// and its own charges, never from a quote the client echoes; every money route
// needs an idempotency key and answers a repeated key with its first answer, so
// a retried request never moves money twice. Money moves only through the
// ledger, and a deposit is credited only when its provider says it succeeded.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "servers/game/input.h"
#include "servers/game/ledger.h"
#include "servers/game/money_rules.h"
#include "servers/game/routes.h"
#include "servers/game/secrets.h"

namespace game {

namespace {

// Send stores only the end time, now + 300, so the moment a code was sent is worked back as
// expires_at minus this value. Changing it changes both the expiry and that calculation, which
// must use the same number.
constexpr std::int64_t kCodeLifetime = 300;     // seconds a sent code can be typed
// The window starts when the code is typed, not when it was sent. A code sent at 1000 and typed at
// 1290 can still be spent at 1590.
constexpr std::int64_t kVerifiedLifetime = 300;  // seconds a typed code stands for one payout
constexpr std::int64_t kCodeInterval = 30;      // seconds between two codes to one player
// Wrong tries allowed per code, checked before the digest is compared: after five wrong tries even
// the right code is refused until Send writes a new row with attempts back at 0.
constexpr int kCodeAttempts = 5;

// Prices of one brand coin in one country. deposit and withdrawal stay decimal text, as they came
// from the settings; the conversions parse them when needed, and the client gets the same text.
// coinAmount is only passed on to the client and plays no part in the arithmetic here.
struct Rate {
  std::string country, currency, coinAmount, deposit, withdrawal;
};
// A coin whose status is not "active" stays loaded, but FindCoin does not return it and
// BrandWallets leaves it out, so it can be neither converted nor listed.
struct BrandCoin {
  std::string id, walletName, coinName, status;
  std::vector<Rate> rates;
};
// The pair of country and correspondent is what FindOperator matches, so the same correspondent
// may be listed once for each country it serves.
struct Operator {
  std::string country, correspondent, name;
};

// What content/server/payments.json sets.
struct PaymentTerms {
  std::vector<Operator> operators;
  std::vector<BrandCoin> coins;
  // Charge settings default to 0, which leaves a road free when the settings do not name its
  // charge. networkCharge is a flat sum in whole units; the others go through ChargeOf together
  // with the amount.
  std::int64_t depositCharge = 0, payoutCharge = 0, phoneWithdrawalCharge = 0, networkCharge = 0, cardCharge = 0;
  // Limits in whole currency units, compared with the typed number before it is multiplied by 100.
  // leastPhone replaces least on the phone top-up and phone withdrawal routes; most is shared.
  std::int64_t least = 1, leastPhone = 25, most = 1'000'000;
};

// Reads the settings once, when the routes are added. Members fetched with at() are required and
// throw when missing, while those fetched with value() fall back to a default, so a missing charge
// means none but an operator without a country stops the load.
PaymentTerms LoadTerms(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw StorageError("no payment settings at " + path);
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, a text that does not parse gives a discarded value, which is not
  // an object. The check that follows therefore catches broken JSON as well as a file holding,
  // say, an array.
  const Json j = Json::parse(text.str(), nullptr, false);
  if (!j.is_object()) throw StorageError("the payment settings at " + path + " are not JSON");
  PaymentTerms t;
  for (const Json& o : j.value("operators", Json::array()))
    t.operators.push_back({o.at("country").get<std::string>(), o.at("correspondent").get<std::string>(), o.value("name", std::string())});
  const Json charges = j.value("charges", Json::object());
  t.depositCharge = charges.value("deposit", std::int64_t{0});
  t.payoutCharge = charges.value("payout", std::int64_t{0});
  t.phoneWithdrawalCharge = charges.value("phoneWithdrawal", std::int64_t{0});
  t.networkCharge = charges.value("networkCharge", std::int64_t{0});
  t.cardCharge = charges.value("card", std::int64_t{0});
  const Json limits = j.value("limits", Json::object());
  t.least = limits.value("least", std::int64_t{1});
  t.leastPhone = limits.value("leastPhone", std::int64_t{25});
  t.most = limits.value("most", std::int64_t{1'000'000});
  for (const Json& b : j.value("brandCoins", Json::array())) {
    BrandCoin coin{b.at("id").get<std::string>(), b.value("walletName", std::string()), b.value("coinName", std::string()),
                   b.value("status", std::string("active")), {}};
    for (const Json& r : b.value("rates", Json::array())) {
      Rate rate{r.at("country").get<std::string>(), r.value("currency", std::string()), r.value("coinAmount", std::string("1")),
                r.at("deposit").get<std::string>(), r.at("withdrawal").get<std::string>()};
      // Both rates are proved parseable here, at load. AddCoinRoutes relies on it: it dereferences
      // the result of ParseRate without a test, so a rate that reaches PaymentTerms another way
      // needs the same check.
      if (!ParseRate(rate.deposit) || !ParseRate(rate.withdrawal))
        throw StorageError("brand coin " + coin.id + " has a rate that is not a positive decimal");
      coin.rates.push_back(std::move(rate));
    }
    t.coins.push_back(std::move(coin));
  }
  return t;
}

// The player's account facts the payment routes need.
struct Holder {
  std::string country, currency, mobile, verification, dialCode;
};

// The contact number stands in when mobile is null or empty, so "registered mobile" means that
// number for such a player. The LEFT JOIN keeps a player whose country has no row in countries;
// the dial code is then empty. A missing player is an error, not an empty Holder.
Holder HolderOf(Connection& c, std::int64_t playerId) {
  Statement s = c.Prepare(
      "SELECT p.country, p.currency, COALESCE(NULLIF(p.mobile, ''), p.whatsapp), p.verification_status, "
      "COALESCE(k.dial_code, '') FROM players p LEFT JOIN countries k ON k.name = p.country WHERE p.id = ?1");
  s.Bind(1, playerId);
  if (!s.Step()) throw StorageError("player " + std::to_string(playerId) + " is gone");
  return {s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4)};
}

// Writes minor units as whole units, with decimals only when there are some: 1200 gives "12", 1250
// gives "12.50" and 1205 gives "12.05". The added "0" keeps five hundredths from reading as five
// tenths.
std::string Units(std::int64_t minor) {
  std::string text = std::to_string(minor / 100);
  if (minor % 100) text += "." + std::string(minor % 100 < 10 ? "0" : "") + std::to_string(minor % 100);
  return text;
}

// A kind with no entry comes back unchanged, so a new ledger kind shows its raw name in the list
// until it is added here.
std::string ReasonOf(const std::string& kind) {
  static const std::map<std::string, std::string, std::less<>> reasons = {
      {"welcome", "Welcome credit"},        {"entry", "Entry fee"},           {"prize", "Match prize"},
      {"deposit", "Mobile-money deposit"},  {"payout", "Mobile-money payout"}, {"collection", "Phone top-up"},
      {"withdrawal", "Phone withdrawal"},   {"card", "Card top-up"},          {"coinCredit", "Cash to coins"},
      {"coinRedeem", "Coins to cash"}};
  const auto it = reasons.find(kind);
  return it == reasons.end() ? kind : it->second;
}

// Splits the time into a UTC calendar day and the rest of that day. For 86399 the day is
// 1970-01-01 and the rest 23:59:59, giving "1970-01-01T23:59:59.000Z". Times are stored in whole
// seconds, so the milliseconds are a fixed 000.
std::string IsoTime(std::int64_t unix) {
  const std::chrono::sys_seconds t{std::chrono::seconds{unix}};
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{t - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.000Z", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return text;
}

// Kind is looked at before sign: an entry fee is "betPurchase" and a coin conversion "transfer"
// whichever way the money went. For other kinds the sign decides, and an amount of 0 counts as a
// credit.
std::string OperationOf(const std::string& kind, std::int64_t amount) {
  if (kind == "entry") return "betPurchase";
  if (kind == "coinCredit" || kind == "coinRedeem") return "transfer";
  return amount >= 0 ? "credit" : "debit";
}

server::Response RequireKey(const std::string& key) {
  if (key.empty()) throw BadRequest("idempotentKey is missing: a payment needs one");
  return {};
}

// A route's answer once per (player, route, key), inside one write transaction.
// The key reused for another request is refused; `digest` tells the requests apart
// (by default the whole request; the card route names its own, as a digest of a body
// with card data would be a digest of the card).
template <class Work>
server::Response OnceInWrite(Backend& backend, const server::Request& r, const Player& p, std::string_view route,
                             const std::string& bodyKey, Work work, std::string digest = {}) {
  // The key may come from the request itself or from the body field, and the body field is
  // optional in the field lists. Emptiness is therefore tested here, on the result, before a
  // connection is taken.
  const std::string key = IdempotencyKey(r, bodyKey);
  RequireKey(key);
  if (digest.empty()) digest = RequestDigest(r);
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  // The work runs on the same connection and in the same transaction as the stored answer, so
  // money and answer are kept together. A refusal returned by the work is committed like a
  // success; a BadRequest thrown by it leaves before Commit.
  server::Response answer = Once(*c, p.id, route, key, [&] { return work(*c); }, backend.Now(), digest);
  t.Commit();
  return answer;
}

// The result points into the loaded terms, so it stays valid as long as they do, and null means no
// such operator. Callers pass the country from the player's record, not from the request, which
// keeps players to operators of their own country.
const Operator* FindOperator(const PaymentTerms& terms, const std::string& country, const std::string& correspondent) {
  for (const Operator& o : terms.operators)
    if (o.country == country && o.correspondent == correspondent) return &o;
  return nullptr;
}

// An inactive coin gives the same null as an unknown id, so the player gets one answer for both.
const BrandCoin* FindCoin(const PaymentTerms& terms, const std::string& id) {
  for (const BrandCoin& b : terms.coins)
    if (b.id == id && b.status == "active") return &b;
  return nullptr;
}

// The first entry for a country wins. Null means the coin cannot be converted there, even though
// the player may hold some of it.
const Rate* RateFor(const BrandCoin& coin, const std::string& country) {
  for (const Rate& r : coin.rates)
    if (r.country == country) return &r;
  return nullptr;
}

// A typed whole amount within the limits, in minor units; BadRequest names the rule.
std::int64_t TypedAmount(const std::string& text, std::int64_t least, std::int64_t most) {
  // The checks run in whole units and the result is in minor units: "25" passes a least of 25 and
  // returns 2500. Callers divide by 100 again before calling ChargeOf, and lose nothing because
  // the amount is a multiple of 100.
  const auto units = WholeUnits(text);
  if (!units) throw BadRequest("amount must be a whole number without a leading 0");
  if (*units < least) throw BadRequest("minimum amount is " + std::to_string(least));
  if (*units > most) throw BadRequest("maximum amount is " + std::to_string(most));
  return *units * 100;
}

// Builds one list row under both the newer and the older names, so balance and balanceAfter carry
// the same value. type looks at the sign alone while operation also looks at the kind: an entry
// fee of -500 is "debit" in one and "betPurchase" in the other.
Json TransactionJson(std::int64_t id, std::int64_t amount, std::int64_t balance, const std::string& kind,
                     const std::string& reference, std::int64_t createdAt, const std::string& walletType,
                     const std::string& brandId, const std::string& status) {
  const std::string time = IsoTime(createdAt);
  return {{"_id", std::to_string(id)},
          {"amount", Major(amount)},
          {"amountAfterCharges", Major(amount)},
          {"balance", Major(balance)},
          {"status", status},
          {"winnings", kind == "prize"},
          {"operation", OperationOf(kind, amount)},
          {"accountNumber", ""},
          {"bettingCompanyId", brandId},
          {"reason", ReasonOf(kind)},
          {"reference", reference},
          {"updatedAt", time},
          {"createdAt", time},
          {"walletType", walletType},
          // The names the first version of the list used.
          {"balanceAfter", Major(balance)},
          {"type", amount >= 0 ? "credit" : "debit"},
          {"description", kind}};
}

// The list row of the posting just made on `account`.
Json LastRow(Connection& c, std::int64_t playerId, const std::string& walletType, const std::string& brandId) {
  // The highest id for this player, wallet and brand is taken as the posting just made, so the
  // call must follow its Post inside the same write transaction. For the cash wallet the caller
  // passes "wallet" and an empty brand.
  Statement s = c.Prepare(
      "SELECT id, amount, balance_after, kind, reference, created_at, wallet_type, brand_id, status FROM transactions "
      "WHERE player_id = ?1 AND wallet_type = ?2 AND brand_id = ?3 ORDER BY id DESC LIMIT 1");
  s.Bind(1, playerId).Bind(2, walletType).Bind(3, brandId);
  if (!s.Step()) return Json::object();
  return TransactionJson(s.Int(0), s.Int(1), s.Int(2), s.Text(3), s.Text(4), s.Int(5), s.Text(6), s.Text(7), s.Text(8));
}

// Amount and charges are minor units. The status is not named, so the table's default applies
// until FinishPayment sets it. A card payment passes an empty phone, and both card and phone roads
// pass an empty correspondent.
std::int64_t NewPayment(Connection& c, std::int64_t playerId, std::string_view road, std::string_view direction,
                        std::int64_t amount, std::int64_t charges, const std::string& phone, const std::string& correspondent,
                        std::int64_t now) {
  c.Prepare(
       "INSERT INTO payments (player_id, road, direction, amount, charges, phone, correspondent, created_at) "
       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, playerId)
      .Bind(2, road)
      .Bind(3, direction)
      .Bind(4, amount)
      .Bind(5, charges)
      .Bind(6, phone)
      .Bind(7, correspondent)
      .Bind(8, now)
      .Run();
  // The id must be read on the connection that made the insert, before another insert. It becomes
  // the ledger reference of mobile-money and card postings, which ties a posting to its payment
  // row.
  return c.LastInsertId();
}

// Sets the final status whatever the earlier one was, so callers decide beforehand that the
// payment is still open. The status texts matter: SettleDuePayments picks up rows by "pending",
// and the status route shows the text to the client.
void FinishPayment(Connection& c, std::int64_t id, std::string_view status, const std::string& message, std::int64_t now) {
  c.Prepare("UPDATE payments SET status = ?2, message = ?3, settled_at = ?4 WHERE id = ?1")
      .Bind(1, id)
      .Bind(2, status)
      .Bind(3, message)
      .Bind(4, now)
      .Run();
}

// The code that guards a payout: sent to the registered mobile, kept as a salted digest.
class Codes {
 public:
  static server::Response Send(Backend& backend, PaymentProviders& providers, Connection& c, const Player& p,
                               const Holder& h, const std::string& mobile) {
    const std::int64_t now = backend.Now();
    // The code goes to the number on record alone. A different number in the request is refused,
    // not used, so asking for a code cannot direct it to another phone.
    if (h.mobile.empty()) return Plain({{"status", false}, {"message", "Add a mobile number to your profile first"}, {"data", ""}});
    if (mobile != h.mobile) return Plain({{"status", false}, {"message", "This is not your registered mobile number"}, {"data", ""}});
    {
      Statement s = c.Prepare("SELECT expires_at FROM one_time_codes WHERE player_id = ?1");
      s.Bind(1, p.id);
      // Works back to the sending time. A code sent at 1000 has expires_at 1300; 1300 - 300 + 30
      // is 1030, so a request at 1029 is refused and one at 1030 goes through. Verify leaves
      // expires_at alone, so a typed code does not shorten the wait.
      if (s.Step() && s.Int(0) - kCodeLifetime + kCodeInterval > now)
        return Plain({{"status", false}, {"message", "A code was sent a moment ago; wait half a minute for another"}, {"data", ""}});
    }
    std::string code = providers.newCode();
    // A new salt for each code makes equal codes give different digests, so stored rows cannot be
    // compared with one another or with one prepared table.
    const std::string salt = NewToken();
    // One row per player, replaced by each new code. The replacement also clears attempts and
    // verified_until, so asking for a new code cancels the old code, its count of wrong tries and
    // a confirmation not yet spent.
    c.Prepare(
         "INSERT INTO one_time_codes (player_id, mobile, salt, digest, expires_at, attempts, verified_until) "
         "VALUES (?1, ?2, ?3, ?4, ?5, 0, 0) ON CONFLICT(player_id) DO UPDATE SET mobile = excluded.mobile, "
         "salt = excluded.salt, digest = excluded.digest, expires_at = excluded.expires_at, attempts = 0, verified_until = 0")
        .Bind(1, p.id)
        .Bind(2, mobile)
        .Bind(3, salt)
        .Bind(4, TokenDigest(salt + code))
        .Bind(5, now + kCodeLifetime)
        .Run();
    providers.codes->Send(mobile, "Your Disc Football code is " + code);
    std::fill(code.begin(), code.end(), '0');
    return Plain({{"status", true}, {"message", "We sent a code to your mobile number"}, {"data", ""}});
  }

  // Turns a typed code into a short permission that Spend can use once. The mobile must be the one
  // the code was sent to. The caller has to commit after a refusal too, or the count of wrong
  // tries would be lost.
  static server::Response Verify(Backend& backend, Connection& c, const Player& p, const std::string& mobile,
                                 const std::string& code) {
    const std::int64_t now = backend.Now();
    Statement s = c.Prepare("SELECT mobile, salt, digest, expires_at, attempts FROM one_time_codes WHERE player_id = ?1");
    s.Bind(1, p.id);
    // "data not found" is what the client reads as a wrong code.
    if (!s.Step() || s.Text(2).empty() || s.Int(3) <= now || s.Text(0) != mobile) return Refusal("data not found");
    // Tested before the digest, so once the limit is reached further guesses learn nothing and the
    // counter stops growing.
    if (s.Int(4) >= kCodeAttempts) return Refusal("Too many wrong codes; ask for a new one");
    // The order of salt and code must match the one used in Send, or no code would ever fit. A
    // miss is counted in the database, so the limit holds across requests and connections.
    if (TokenDigest(s.Text(1) + code) != s.Text(2)) {
      c.Prepare("UPDATE one_time_codes SET attempts = attempts + 1 WHERE player_id = ?1").Bind(1, p.id).Run();
      return Refusal("data not found");
    }
    // Emptying the digest uses up the code: a second Verify meets the empty digest and answers
    // "data not found". What stays valid is verified_until, which Spend checks.
    c.Prepare("UPDATE one_time_codes SET digest = '', verified_until = ?2 WHERE player_id = ?1")
        .Bind(1, p.id)
        .Bind(2, now + kVerifiedLifetime)
        .Run();
    return Envelope(Json::object(), "Mobile number verified");
  }

  // True once per typed code: the payout spends it.
  static bool Spend(Backend& backend, Connection& c, const Player& p, const std::string& mobile) {
    Statement s = c.Prepare("SELECT mobile, verified_until FROM one_time_codes WHERE player_id = ?1");
    s.Bind(1, p.id);
    // The limit second itself still counts: verified at 1000, it can be spent at 1300 but not at
    // 1301. An unused or already spent row holds 0, which lies in the past. The number must be the
    // one the code was confirmed on.
    if (!s.Step() || s.Text(0) != mobile || s.Int(1) < backend.Now()) return false;
    // Zeroing the time in the caller's transaction ties the spending to the payout or number
    // change it allows: if that transaction is not committed, the confirmation is not used up
    // either.
    c.Prepare("UPDATE one_time_codes SET verified_until = 0 WHERE player_id = ?1").Bind(1, p.id).Run();
    return true;
  }
};

// Everything the routes share.
struct Payments {
  // Held by reference, so the backend must outlive the routes whose handlers share this struct.
  Backend& backend;
  std::shared_ptr<PaymentProviders> providers;
  PaymentTerms terms;
};

void SettleDuePayments(Payments& pay, Connection& c, std::int64_t playerId);

// A payout to the registered mobile, guarded by a spent code: the money leaves only on the provider's yes.
server::Response Payout(Payments& pay, Connection& c, const Player& p, std::string_view road, std::int64_t amount,
                        std::int64_t charges, const std::string& phone, const std::string& correspondent, bool plain) {
  // The two payout forms expect different refusal shapes. Going through this one helper keeps each
  // message the same on both and leaves just the wrapping to the flag.
  auto refuse = [plain](const std::string& message) {
    return plain ? Plain({{"status", false}, {"message", message}, {"data", ""}}) : Refusal(message);
  };
  const Holder h = HolderOf(c, p.id);
  // An account whose verification is still "pending" may pay out as well; the other states are
  // refused before the code is touched.
  if (h.verification != "pending" && h.verification != "verified") return refuse("Please verify your account");
  if (phone != h.mobile) return refuse("The number is not your registered mobile number");
  // Spending comes after the account and number checks, so a mistyped number does not cost the
  // player the code. It comes before the balance check, so a payout refused for lack of money has
  // used its confirmation and the next try needs a new code.
  if (!Codes::Spend(pay.backend, c, p, phone)) return refuse("Confirm the payout with the code sent to your mobile first");
  const std::int64_t now = pay.backend.Now();
  // The wallet must cover the amount and the charges together: 10000 with charges of 200 needs
  // 10200.
  if (Balance(c, CashAccount(p.id)) < amount + charges) return refuse("Insufficient balance");
  // The row is written before the provider is asked because the order carries its id. If the
  // provider then refuses, the row stays as a "failed" record, since a refusal is returned and not
  // thrown.
  const std::int64_t id = NewPayment(c, p.id, road, "out", amount, charges, phone, correspondent, now);
  const ProviderAnswer answer = pay.providers->mobileMoney->Check({id, phone, correspondent, amount, now, true, false, 0}, now);
  // An outcome other than success, a pending one included, ends the payout as failed.
  // SettleDuePayments selects incoming payments, so a payout left open would not be picked up
  // there.
  if (answer.outcome != PaymentOutcome::Succeeded) {
    FinishPayment(c, id, "failed", answer.message, now);
    return refuse(answer.message);
  }
  // The three legs sum to zero: for 10000 with charges of 200, the wallet loses 10200, the
  // provider account gains 10000 and the house 200. The payment's id is the reference.
  const bool moved = Post(c, Posting{std::string(road), std::to_string(id)},
                          {{CashAccount(p.id), -(amount + charges)}, {"provider:mobilemoney", amount}, {"house:charges", charges}},
                          now);
  if (!moved) {
    FinishPayment(c, id, "failed", "Insufficient balance", now);
    return refuse("Insufficient balance");
  }
  FinishPayment(c, id, "successful", answer.message, now);
  // The message is shown and logged: it names the number by its last digits only.
  const std::string text =
      Units(amount) + " " + h.currency + " sent to the mobile ending " + phone.substr(phone.size() > 4 ? phone.size() - 4 : 0);
  if (plain) return Plain({{"status", true}, {"message", text}, {"data", std::to_string(id)}});
  // The second form answers with a fuller object. charged_fee can be divided exactly because
  // charges are computed in whole units and then multiplied by 100.
  return Envelope({{"id", id},
                   {"amount", Units(amount)},
                   {"currency", h.currency},
                   {"payment_type", "mobile money"},
                   {"description", text},
                   {"phone_nos", Json::array({{{"phonenumber", phone}, {"amount", Units(amount)}}})},
                   {"state", "successful"},
                   {"charged_fee", charges / 100}},
                  text);
}

// Shared by the deposit quote, the payout quote and the phone withdrawal quote. Each needs only
// one of correspondent and mobileNumber, so neither can be marked as required here.
constexpr std::array kQuoteFields{Field{"amount", Kind::Text, true, 16}, Field{"correspondent", Kind::Text, false, 32},
                                  Field{"mobileNumber", Kind::Text, false, 24}, Field{"idempotentKey", Kind::Text, false, 128}};
constexpr std::array kMobileMoneyFields{Field{"amount", Kind::Text, true, 16}, Field{"correspondent", Kind::Text, true, 32},
                                        Field{"phoneNumber", Kind::Text, true, 24}, Field{"idempotentKey", Kind::Text, false, 128}};
constexpr std::array kTopupFields{Field{"phonenumber", Kind::Text, true, 24}, Field{"amount", Kind::Text, true, 16},
                                  Field{"currency", Kind::Text, false, 8}, Field{"idempotentKey", Kind::Text, false, 128}};
constexpr std::array kWithdrawFields{Field{"phoneNumber", Kind::Text, true, 24}, Field{"amount", Kind::Text, true, 16},
                                     Field{"idempotentKey", Kind::Text, false, 128}};
// Serves both sending and checking a code. Sending has no otp yet, so the field is optional, and
// Verify treats an empty one as a wrong code.
constexpr std::array kCodeFields{Field{"mobileNumber", Kind::Text, true, 24}, Field{"otp", Kind::Text, false, 12},
                                 Field{"idempotentKey", Kind::Text, false, 128}};
constexpr std::array kCardQuoteFields{Field{"amount", Kind::Text, true, 16}, Field{"idempotentKey", Kind::Text, false, 128}};
// Here the figures are numbers, while the quote route takes amount as text. The three amounts echo
// that route's answer and are in whole units.
constexpr std::array kCardFields{Field{"amount", Kind::Int, true},           Field{"stripeCharges", Kind::Int, true},
                                 Field{"amountAfterCharges", Kind::Int, true}, Field{"finalAmount", Kind::Number, true},
                                 Field{"cardNumber", Kind::Text, true, 24},    Field{"expMonth", Kind::Text, true, 4},
                                 Field{"expYear", Kind::Text, true, 4},        Field{"cvc", Kind::Text, true, 4},
                                 Field{"idempotentKey", Kind::Text, false, 128}};
constexpr std::array kCoinFields{Field{"brandId", Kind::Text, true, 64}, Field{"amount", Kind::Number, true},
                                 Field{"idempotentKey", Kind::Text, false, 128}};

void AddMobileMoneyRoutes(server::Router& routes, const std::shared_ptr<Payments>& pay) {
  Backend& backend = pay->backend;
  routes.Add("GET", "/api/correspondent/list/{country}", ForPlayer(backend, [pay](const server::Request& r, const Player&) {
               const std::string country = r.Param("country").value_or("");
               CheckText("country", country, 64);
               Json list = Json::array();
               // The _id counts the operators within this one answer, so the first of each country
               // is "op-0". It is not a lasting identity; the correspondent is what the money
               // routes look up.
               int n = 0;
               for (const Operator& o : pay->terms.operators)
                 if (o.country == country)
                   list.push_back({{"_id", "op-" + std::to_string(n++)}, {"status", "active"}, {"correspondent", o.correspondent},
                                   {"country", o.country}, {"__v", "0"}, {"name", o.name}});
               return Envelope(list);
             }));
  // Makes the handler for both quote routes; the flag chooses the charge and its direction. A
  // deposit's charge comes out of what arrives, a payout's goes on top. With 100 typed and a
  // charge of 2, a deposit credits 98 and a payout takes 102. Nothing is stored.
  auto quote = [pay](bool payout) {
    return ForPlayer(pay->backend, [pay, payout](const server::Request& r, const Player& p) {
      const Input in = Input::Read(r, kQuoteFields);
      auto c = pay->backend.Db().Acquire();
      const Holder h = HolderOf(*c, p.id);
      if (!FindOperator(pay->terms, h.country, in.Text("correspondent"))) return Refusal("Choose a mobile-money operator of your country");
      const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.least, pay->terms.most);
      const std::int64_t charge = ChargeOf(amount / 100, payout ? pay->terms.payoutCharge : pay->terms.depositCharge) * 100;
      if (payout)
        return Envelope({{"deductionAmount", (amount + charge) / 100}, {"originalAmount", amount / 100},
                         {"message", Units(amount + charge) + " " + h.currency + " will be taken from your wallet"}});
      return Envelope({{"amountAfterCharges", (amount - charge) / 100}, {"originalAmount", amount / 100},
                       {"message", "You will get " + Units(amount - charge) + " " + h.currency + " in your wallet"}});
    });
  };
  routes.Add("POST", "/api/pawapay/addToWalletAmount", quote(false));
  routes.Add("POST", "/api/pawapay/transferFromWalletAmount", quote(true));

  // Records a deposit request and moves no money. The wallet is credited later by
  // SettleDuePayments, which the balance, transaction and status reads call. The success answer
  // here means the request was accepted, not that it was paid.
  routes.Add("POST", "/api/pawapay/addToWallet", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kMobileMoneyFields);
               return OnceInWrite(pay->backend, r, p, "pawapayDeposit", in.Text("idempotentKey"), [&](Connection& c) {
                 const Holder h = HolderOf(c, p.id);
                 auto refuse = [](const std::string& m) { return Plain({{"status", false}, {"message", m}, {"data", ""}}); };
                 if (!FindOperator(pay->terms, h.country, in.Text("correspondent"))) return refuse("Choose a mobile-money operator of your country");
                 const std::string phone = in.Text("phoneNumber");
                 if (!IsPhoneNumber(phone) || !phone.starts_with("+" + h.dialCode)) return refuse("The number is not a mobile number of your country");
                 const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.least, pay->terms.most);
                 // Computed again from the settings and stored on the payment row. Settlement uses
                 // the stored charge, so a change of settings between request and approval does
                 // not alter what the player gets.
                 const std::int64_t charge = ChargeOf(amount / 100, pay->terms.depositCharge) * 100;
                 const std::int64_t id = NewPayment(c, p.id, "deposit", "in", amount, charge, phone, in.Text("correspondent"), pay->backend.Now());
                 return Plain({{"status", true},
                               {"message", "Deposit of " + Units(amount) + " " + h.currency + " requested: approve it on your phone"},
                               {"data", std::to_string(id)}});
               });
             }));
  // Operator and amount are checked here, then Payout does the account checks, the code and the
  // money. These checks run before the code is spent, so a wrong operator or amount does not use
  // it up.
  routes.Add("POST", "/api/pawapay/transferFromWallet", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kMobileMoneyFields);
               return OnceInWrite(pay->backend, r, p, "pawapayPayout", in.Text("idempotentKey"), [&](Connection& c) {
                 const Holder h = HolderOf(c, p.id);
                 if (!FindOperator(pay->terms, h.country, in.Text("correspondent")))
                   return Plain({{"status", false}, {"message", "Choose a mobile-money operator of your country"}, {"data", ""}});
                 const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.least, pay->terms.most);
                 const std::int64_t charge = ChargeOf(amount / 100, pay->terms.payoutCharge) * 100;
                 return Payout(*pay, c, p, "payout", amount, charge, in.Text("phoneNumber"), in.Text("correspondent"), true);
               });
             }));
}

void AddPhoneRoutes(server::Router& routes, const std::shared_ptr<Payments>& pay) {
  Backend& backend = pay->backend;
  routes.Add("POST", "/api/auth/mobileNumberVerification", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kCodeFields);
               auto c = pay->backend.Db().Acquire();
               Transaction t(*c);
               server::Response answer = Codes::Send(pay->backend, *pay->providers, *c, p, HolderOf(*c, p.id), in.Text("mobileNumber"));
               t.Commit();
               return answer;
             }));
  routes.Add("POST", "/api/auth/verifyMobileNumber", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kCodeFields);
               auto c = pay->backend.Db().Acquire();
               Transaction t(*c);
               server::Response answer = Codes::Verify(pay->backend, *c, p, in.Text("mobileNumber"), in.Text("otp"));
               // Commits after refusals too, because a wrong code is a refusal that has raised the
               // attempts counter. Leaving early on failure would give unlimited guesses.
               t.Commit();
               return answer;
             }));

  // The registered mobile is where payouts and their codes go: a player who has one
  // changes it (or the contact number it falls back to) only with a code confirmed on
  // it just before, which the change spends. The first number is given freely.
  static constexpr std::array kPhone{Field{"whatsapp", Kind::Text, false, 24}, Field{"mobile", Kind::Text, false, 24}};
  routes.Add("POST", "/api/auth/updateMobile", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kPhone);
               auto c = pay->backend.Db().Acquire();
               Transaction t(*c);
               const std::string registered = HolderOf(*c, p.id).mobile;
               // Works out what HolderOf would report after the change, using the same fallback
               // from an empty mobile to the contact number. Comparing these effective numbers
               // catches a change made by clearing mobile, not just one made by typing a new one.
               const std::string after = in.Text("mobile").empty() ? in.Text("whatsapp") : in.Text("mobile");
               // The confirmation must have been made on the old number, so it is spent against
               // registered and not against the new one. Spend is last in the condition, so saving
               // the same number again does not use up a code.
               if (!registered.empty() && after != registered && !Codes::Spend(pay->backend, *c, p, registered))
                 return Plain({{"status", false}, {"message", "Confirm the change with the code sent to your registered mobile first"}}, 403);
               c->Prepare("UPDATE players SET whatsapp = ?2, mobile = ?3 WHERE id = ?1")
                   .Bind(1, p.id)
                   .Bind(2, in.Text("whatsapp"))
                   .Bind(3, in.Text("mobile"))
                   .Run();
               t.Commit();
               return Plain({{"status", true}, {"message", "Phone numbers saved"}});
             }));

  // Opens a top-up request without charges. The answer keeps one shape for success and failure: a
  // failed one has id 0, status "failed" and an error_message. An amount outside the limits is a
  // BadRequest instead.
  routes.Add("POST", "/api/wallet/addToWallet", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kTopupFields);
               return OnceInWrite(pay->backend, r, p, "phoneTopup", in.Text("idempotentKey"), [&](Connection& c) {
                 const Holder h = HolderOf(c, p.id);
                 const std::string phone = in.Text("phonenumber");
                 const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.leastPhone, pay->terms.most);
                 Json data = {{"id", 0},        {"amount", Units(amount)}, {"currency", h.currency}, {"phonenumber", phone},
                              {"reason", "Wallet top-up"}, {"status", "pending"}, {"error_message", ""}};
                 // A number no operator of the player's country serves gets no collection (id 0).
                 if (!IsPhoneNumber(phone) || h.dialCode.empty() || !phone.starts_with("+" + h.dialCode)) {
                   data["status"] = "failed";
                   data["error_message"] = "Mobile number can not be processed by any handler";
                   return Plain(data);
                 }
                 const std::int64_t id = NewPayment(c, p.id, "collection", "in", amount, 0, phone, "", pay->backend.Now());
                 data["id"] = id;
                 data["instructions"] = "Approve the payment request on your phone";
                 return Plain(data);
               });
             }));
  routes.Add("GET", "/api/collections/status/{id}", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const auto id = WholeUnits(r.Param("id").value_or(""));
               if (!id) throw BadRequest("id must be a whole number");
               auto c = pay->backend.Db().Acquire();
               Transaction t(*c);
               // Runs before the status is read, so the answer already shows a payment the
               // provider has just finished. It covers the player's other pending top-ups as well.
               SettleDuePayments(*pay, *c, p.id);
               Statement s = c->Prepare("SELECT status FROM payments WHERE id = ?1 AND player_id = ?2 AND road = 'collection'");
               s.Bind(1, *id).Bind(2, p.id);
               if (!s.Step()) return Refusal("No such top-up", 404);  // another player's id too
               const std::string status = s.Text(0);
               // The count goes into the provider order at the next settlement. It is raised after
               // settling, so the first status request presents 0 earlier checks and the second
               // presents 1.
               c->Prepare("UPDATE payments SET status_checks = status_checks + 1 WHERE id = ?1").Bind(1, *id).Run();
               t.Commit();
               return Plain({{"userId", std::to_string(p.id)}, {"status", status}, {"ticket", std::to_string(*id)}});
             }));
  // A quote alone: no row is written and no code is spent. With 100 typed, a withdrawal charge of
  // 3 and a network charge of 2, the answer is 10000 - 500 minor units, written "95".
  routes.Add("POST", "/api/wallet/transferToBankAmount", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kQuoteFields);
               auto c = pay->backend.Db().Acquire();
               const Holder h = HolderOf(*c, p.id);
               if (in.Text("mobileNumber") != h.mobile) return Refusal("The number is not your registered mobile number");
               const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.leastPhone, pay->terms.most);
               const std::int64_t pg = ChargeOf(amount / 100, pay->terms.phoneWithdrawalCharge);
               const std::int64_t network = pay->terms.networkCharge;
               return Envelope({{"originalAmount", amount / 100}, {"pgPaymentCharges", pg}, {"networkCharges", network},
                                {"amountAfterCharges", Units(amount - (pg + network) * 100)}});
             }));
  routes.Add("POST", "/api/wallet/transferToBank", ForPlayer(backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kWithdrawFields);
               return OnceInWrite(pay->backend, r, p, "phoneWithdrawal", in.Text("idempotentKey"), [&](Connection& c) {
                 const std::int64_t amount = TypedAmount(in.Text("amount"), pay->terms.leastPhone, pay->terms.most);
                 // Both charges are added in whole units, then turned into minor units. The sum
                 // must match the two figures shown by the quote route, so a change to one
                 // calculation belongs in the other too.
                 const std::int64_t charges = (ChargeOf(amount / 100, pay->terms.phoneWithdrawalCharge) + pay->terms.networkCharge) * 100;
                 // The player receives the amount less the charges; the wallet gives the amount.
                 return Payout(*pay, c, p, "withdrawal", amount - charges, charges, in.Text("phoneNumber"), "", false);
               });
             }));
}

struct CardQuote {
  std::int64_t amount = 0, charges = 0, after = 0;  // whole units
};

// Used by both card routes, so the quote and the charge cannot differ in their arithmetic.
// TypedAmount applies the limits and its result is brought back to whole units: 100 with a charge
// of 3 gives {100, 3, 97}.
CardQuote QuoteCard(const PaymentTerms& terms, const std::string& typed) {
  const std::int64_t amount = TypedAmount(typed, terms.least, terms.most) / 100;
  const std::int64_t charges = ChargeOf(amount, terms.cardCharge);
  return {amount, charges, amount - charges};
}

void AddCardRoutes(server::Router& routes, const std::shared_ptr<Payments>& pay) {
  routes.Add("POST", "/api/stripe/addToWalletFromCardAmount", ForPlayer(pay->backend, [pay](const server::Request& r, const Player&) {
               const Input in = Input::Read(r, kCardQuoteFields);
               const CardQuote q = QuoteCard(pay->terms, in.Text("amount"));
               if (q.after <= 0) return Refusal("The amount does not cover the card charges");
               return Envelope({{"amount", q.amount}, {"stripeCharges", q.charges}, {"amountAfterCharges", q.after},
                                {"finalAmount", static_cast<double>(q.after)}});
             }));
  routes.Add("POST", "/api/stripe/addToWalletFromCard", ForPlayer(pay->backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kCardFields);
               // Passes its own digest, built from the three echoed figures, as the last argument.
               // Card number, expiry and security code take no part in it, so nothing derived from
               // them is stored with the key.
               return OnceInWrite(pay->backend, r, p, "cardTopup", in.Text("idempotentKey"), [&](Connection& c) {
                 // The number is turned back into text to pass through the same TypedAmount rules
                 // as the quote. A negative amount fails there as not being a whole number.
                 const CardQuote q = QuoteCard(pay->terms, std::to_string(in.Int("amount")));
                 // The echoed quote must be the server's own; a changed one is never charged.
                 if (q.after <= 0 || in.Int("stripeCharges") != q.charges || in.Int("amountAfterCharges") != q.after)
                   return Refusal("The quote has changed; ask for a new one");
                 CardDetails card;
                 // The number, expiry and security code are checked before a payment row exists,
                 // so a mistyped card leaves no trace in payments and does not reach the provider.
                 auto digits = CardDigits(in.Text("cardNumber"));
                 card.expMonth = in.Text("expMonth");
                 card.expYear = in.Text("expYear");
                 card.cvc = in.Text("cvc");
                 if (!digits || !LuhnValid(*digits)) return Refusal("The card number is not valid");
                 card.number = std::move(*digits);
                 if (!ExpiryValid(card.expMonth, card.expYear, pay->backend.Now())) return Refusal("The card's expiry date is not valid");
                 if (!CvcValid(card.cvc)) return Refusal("The card's security code is not valid");
                 // Starts at position 12, which for a sixteen-digit number gives the last four.
                 // This part alone is written to the payment row and shown in the answer.
                 const std::string last4 = card.number.substr(12);
                 const Holder h = HolderOf(c, p.id);
                 const std::int64_t now = pay->backend.Now();
                 // The row holds the full amount and the charges apart, in minor units. It must
                 // exist before the charge, as its id becomes the ledger reference and part of the
                 // returned "pi_" id.
                 const std::int64_t id = NewPayment(c, p.id, "card", "in", q.amount * 100, q.charges * 100, "", "", now);
                 c.Prepare("UPDATE payments SET card_last4 = ?2 WHERE id = ?1").Bind(1, id).Bind(2, last4).Run();
                 const ProviderAnswer answer = pay->providers->cards->Charge(card, q.amount * 100, h.currency);
                 if (answer.outcome != PaymentOutcome::Succeeded) {
                   FinishPayment(c, id, "failed", answer.message, now);
                   return Refusal(answer.message);
                 }
                 // The provider account gives the full amount, split between player and house. For
                 // 100 with a charge of 3 the legs are +9700, +300 and -10000, which sum to zero.
                 Post(c, Posting{"card", std::to_string(id)},
                      {{CashAccount(p.id), q.after * 100}, {"house:charges", q.charges * 100}, {"provider:card", -q.amount * 100}}, now);
                 FinishPayment(c, id, "successful", answer.message, now);
                 return Envelope({{"id", "pi_" + std::to_string(id)},
                                  {"amount", q.amount * 100},
                                  {"amount_received", q.after * 100},
                                  {"currency", h.currency},
                                  {"status", "succeeded"},
                                  {"payment_method", "card ending " + last4},
                                  {"metadata", {{"method", "card"}}}},
                                 "Credit to wallet success");
               }, TokenDigest("card top-up " + std::to_string(in.Int("amount")) + " " + std::to_string(in.Int("stripeCharges")) +
                              " " + std::to_string(in.Int("amountAfterCharges"))));
             }));
}

void AddCoinRoutes(server::Router& routes, const std::shared_ptr<Payments>& pay) {
  // One handler maker for both directions. Each direction has its own route name for the
  // idempotency key, so the same key sent to both does not clash.
  auto convert = [pay](bool toCoins) {
    return ForPlayer(pay->backend, [pay, toCoins](const server::Request& r, const Player& p) {
      const Input in = Input::Read(r, kCoinFields);
      return OnceInWrite(pay->backend, r, p, toCoins ? "cashToCoin" : "coinToCash", in.Text("idempotentKey"), [&](Connection& c) {
        const BrandCoin* coin = FindCoin(pay->terms, in.Text("brandId"));
        if (!coin) return Refusal("No such brand coin");
        const Holder h = HolderOf(c, p.id);
        const Rate* rate = RateFor(*coin, h.country);
        if (!rate) return Refusal("This coin has no rate for your country");
        // Coins are counted in hundredths, so 2.5 becomes 250. Buying allows such fractions; the
        // next check but one lets only whole coins be redeemed, so 250 is refused there and 300
        // passes.
        const auto coins = Hundredths(in.Number("amount"));
        if (!coins) return Refusal("amount must be above 0 with at most two decimals");
        if (!toCoins && *coins % 100 != 0) return Refusal("amount must be a whole number of coins");
        const std::int64_t now = pay->backend.Now();
        const std::string account = CoinAccount(p.id, coin->id);
        // Both postings of a conversion carry the coin's id as reference, as no payment row is
        // made for them.
        const std::string reference = coin->id;
        if (toCoins) {
          const std::int64_t cost = ScaleUp(*coins, *ParseRate(rate->deposit));  // cash minor units
          // Cash moves first because this posting can fail for lack of money, and returning here
          // means no coins have been issued. Cash and coins are posted apart, each pair of legs
          // summing to zero in its own unit.
          if (!Post(c, Posting{"coinCredit", reference}, {{CashAccount(p.id), -cost}, {"house:coins:" + coin->id, cost}}, now))
            return Refusal("Insufficient balance");
          Post(c, Posting{"coinCredit", reference}, {{account, *coins}, {"issued:" + coin->id, -*coins}}, now);
          Json row = LastRow(c, p.id, "coinWallet", coin->id);
          // Replaces the general reason in the answer alone; the stored transaction keeps its
          // kind, so the wallet list later shows "Cash to coins".
          row["reason"] = Units(cost) + " " + h.currency + " into " + Units(*coins) + " " + coin->walletName;
          return Envelope(row, "Converted");
        }
        const std::int64_t cash = ScaleDown(*coins, *ParseRate(rate->withdrawal));
        // Tested before the coins are taken, so an amount too small to be worth one minor unit
        // does not cost the player coins for nothing.
        if (cash <= 0) return Refusal("The amount is worth nothing at this rate");
        // The coins leave the player before the cash arrives. If the player holds too few, the
        // refusal comes while nothing has been posted.
        if (!Post(c, Posting{"coinRedeem", reference}, {{account, -*coins}, {"issued:" + coin->id, *coins}}, now))
          return Refusal("Insufficient coins");
        Json debit = LastRow(c, p.id, "coinWallet", coin->id);
        Post(c, Posting{"coinRedeem", reference}, {{CashAccount(p.id), cash}, {"house:coins:" + coin->id, -cash}}, now);
        Json credit = LastRow(c, p.id, "wallet", "");
        credit["reason"] = Units(*coins) + " " + coin->walletName + " into " + Units(cash) + " " + h.currency;
        return Envelope({{"debitCoinWalletResponse", debit}, {"creditWalletResponse", credit}}, "Converted");
      });
    });
  };
  routes.Add("POST", "/api/coin-wallet/creditUserCoinBalance", convert(true));
  routes.Add("POST", "/api/coin-wallet/redeemedCoinBalanceIntoWallet", convert(false));
}

// Settles the player's payments that their providers have finished by now (the
// local stand-in for the providers' callbacks). Inside a write transaction.
void SettleDuePayments(Payments& pay, Connection& c, std::int64_t playerId) {
  Backend& backend = pay.backend;
  // Holds what settling needs after the query is finished: the order to show the provider, the
  // road as ledger kind and the charge stored at the request.
  struct Due {
    MobileMoneyOrder order;
    std::string road;
    std::int64_t charges;
  };
  // Rows are collected first and settled afterwards. FinishPayment changes the status this query
  // filters on, so updating while still stepping through it would alter the set being read.
  std::vector<Due> due;
  {
    Statement s = c.Prepare(
        "SELECT id, phone, correspondent, amount, created_at, road, charges, status_checks FROM payments "
        "WHERE player_id = ?1 AND status = 'pending' AND direction = 'in' AND road IN ('collection', 'deposit')");
    s.Bind(1, playerId);
    while (s.Step())
      due.push_back({{s.Int(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4), false, s.Text(5) == "collection", s.Int(7)},
                     s.Text(5), s.Int(6)});
  }
  const std::int64_t now = backend.Now();
  for (const Due& d : due) {
    const ProviderAnswer answer = pay.providers->mobileMoney->Check(d.order, now);
    // A payment the provider has not decided stays pending and is asked about again at the next
    // settlement. The other outcomes below close the row, so it is not selected again.
    if (answer.outcome == PaymentOutcome::Pending) continue;
    if (answer.outcome == PaymentOutcome::Failed) {
      FinishPayment(c, d.order.id, "failed", answer.message, now);
      continue;
    }
    // The player gets the amount less the charge fixed at the request: 10000 with 200 credits
    // 9800, the house gets 200 and the provider account gives 10000. A collection has a charge of
    // 0.
    Post(c, Posting{d.road, std::to_string(d.order.id)},
         {{CashAccount(playerId), d.order.amount - d.charges}, {"house:charges", d.charges}, {"provider:mobilemoney", -d.order.amount}},
         now);
    // Closing the row in the same transaction as the posting is what keeps a deposit from being
    // credited twice: both are committed or neither is.
    FinishPayment(c, d.order.id, "successful", answer.message, now);
  }
}

// The player's brand coin wallets as the balance call lists them.
Json BrandWallets(const Payments& pay, Connection& c, std::int64_t playerId) {
  Json list = Json::array();
  const Holder h = HolderOf(c, playerId);
  for (const BrandCoin& coin : pay.terms.coins) {
    if (coin.status != "active") continue;
    Json conversions = Json::array();
    // The player's country first: the client reads the first entry.
    for (const Rate& r : coin.rates)
      if (r.country == h.country)
        conversions.push_back({{"country", r.country}, {"currency", r.currency}, {"coinAmount", r.coinAmount},
                               {"depositAmount_realMoneyToCoin", r.deposit}, {"withdrawalAmount_coinToRealMoney", r.withdrawal}});
    // A coin with no rate in the player's country cannot be bought or cashed there, but
    // coins already held (a prize) are still the player's and still pay a coin table.
    const std::int64_t held = Balance(c, CoinAccount(playerId, coin.id));
    // Hides a coin the player can neither convert nor already holds. With no rate but 500 held it
    // is still listed, with an empty countryConversion.
    if (conversions.empty() && held == 0) continue;
    list.push_back({{"balance", Major(held)},
                    {"status", coin.status},
                    {"walletName", coin.walletName},
                    {"coinName", coin.coinName},
                    {"brandId", {{"_id", coin.id}, {"countryConversion", conversions}}}});
  }
  return list;
}

// A balance read settles the player's finished top-ups first. Settling writes, and a write
// queues behind every other writer of the store (each log-in's synced commit among them):
// the write lock is taken only when the player has a top-up pending.
void SettleDueTopUps(Payments& pay, Connection& c, std::int64_t playerId) {
  {
    Statement s = c.Prepare(
        "SELECT 1 FROM payments WHERE player_id = ?1 AND status = 'pending' AND direction = 'in' AND road IN ('collection', 'deposit') "
        "LIMIT 1");
    s.Bind(1, playerId);
    if (!s.Step()) return;
  }
  // The look above took no write lock, so another request may settle the same top-up in between.
  // That does no harm: SettleDuePayments selects the pending rows again inside this transaction
  // and finds none left.
  Transaction t(c);
  SettleDuePayments(pay, c, playerId);
  t.Commit();
}

void AddBalanceRoutes(server::Router& routes, const std::shared_ptr<Payments>& pay) {
  routes.Add("GET", "/api/wallet/walletBalance", ForPlayer(pay->backend, [pay](const server::Request&, const Player& p) {
               auto c = pay->backend.Db().Acquire();
               SettleDueTopUps(*pay, *c, p.id);
               // Opened after settling, so it includes credits just made. The cash balance and the
               // brand wallets come from separate queries, and the snapshot keeps a conversion
               // committed between them from showing in one and not in the other.
               ReadSnapshot snapshot(*c);
               Statement s = c->Prepare("SELECT balance, currency FROM wallets WHERE player_id = ?1");
               s.Bind(1, p.id);
               if (!s.Step()) return Refusal("No wallet", 404);
               Json wallet = {{"balance", Major(s.Int(0))}, {"currency", s.Text(1)}, {"brandWallet", BrandWallets(*pay, *c, p.id)}};
               return Envelope(wallet);
             }));
  static constexpr std::array kTransactionQuery{Field{"count", Kind::Int, false}, Field{"walletType", Kind::Text, false, 32},
                                                Field{"brandId", Kind::Text, false, 64}};
  routes.Add("GET", "/api/wallet/getWalletTransactions", ForPlayer(pay->backend, [pay](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kTransactionQuery, From::Query);
               // Missing gives 20; a value out of range is moved to the nearest limit instead of
               // refused, so 0 gives 1 row and 500 gives 100.
               const std::int64_t count = std::clamp<std::int64_t>(in.Int("count", 20), 1, 100);
               // A walletType other than "coinWallet", a missing one included, means the cash
               // wallet. Its rows are looked up with an empty brand, so brandId is ignored there;
               // for coins it must name the brand.
               const bool coins = in.Text("walletType") == "coinWallet";
               auto c = pay->backend.Db().Acquire();
               SettleDueTopUps(*pay, *c, p.id);
               Statement s = c->Prepare(
                   "SELECT id, amount, balance_after, kind, reference, created_at, wallet_type, brand_id, status FROM transactions "
                   "WHERE player_id = ?1 AND wallet_type = ?2 AND brand_id = ?3 ORDER BY id DESC LIMIT ?4");
               s.Bind(1, p.id).Bind(2, coins ? "coinWallet" : "wallet").Bind(3, coins ? in.Text("brandId") : "").Bind(4, count);
               Json list = Json::array();
               while (s.Step())
                 list.push_back(TransactionJson(s.Int(0), s.Int(1), s.Int(2), s.Text(3), s.Text(4), s.Int(5), s.Text(6),
                                                s.Text(7), s.Text(8)));
               return Plain(list);
             }));
}

}  // namespace

// Loads the settings first, so a bad settings file throws before a single payment route is added.
// The handlers share one Payments through the shared_ptr they capture, which keeps it alive after
// this function returns.
void AddPaymentRoutes(server::Router& routes, Backend& backend) {
  auto pay = std::make_shared<Payments>(
      Payments{backend, backend.Options().payments, LoadTerms(backend.ContentPath("server/payments.json"))});
  AddBalanceRoutes(routes, pay);
  AddMobileMoneyRoutes(routes, pay);
  AddPhoneRoutes(routes, pay);
  AddCardRoutes(routes, pay);
  AddCoinRoutes(routes, pay);
}

}  // namespace game
