#pragma once
// The outside payment services the wallet hands money to: a mobile-money
// operator (collections into the wallet, payouts to a phone), a card processor,
// and the text-message gateway that carries one-time codes. Each is an
// interface where a real provider's client would go; the sandboxes here are
// what the local server runs, with outcomes a test can choose.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class PaymentOutcome { Pending, Succeeded, Failed };

// One payment as the provider is told of it.
struct MobileMoneyOrder {
  std::int64_t id = 0;
  std::string phone;  // "+" and digits
  std::string correspondent;
  std::int64_t amount = 0;  // minor units
  std::int64_t createdAt = 0;
  bool payout = false;
  // A followed collection: the times its status was asked before now.
  bool followed = false;
  std::int64_t statusChecks = 0;
};

struct ProviderAnswer {
  PaymentOutcome outcome = PaymentOutcome::Pending;
  std::string message;
};

class MobileMoneyProvider {
 public:
  virtual ~MobileMoneyProvider() = default;
  // Where the order stands at `now`; a collection starts pending, a payout is answered at once.
  virtual ProviderAnswer Check(const MobileMoneyOrder& order, std::int64_t now) = 0;
};

// Card details live only in this struct, only for the length of one request;
// the destructor overwrites them.
struct CardDetails {
  std::string number;  // digits only
  std::string expMonth, expYear, cvc;
  CardDetails() = default;
  CardDetails(const CardDetails&) = delete;
  CardDetails& operator=(const CardDetails&) = delete;
  ~CardDetails();
};

class CardProvider {
 public:
  virtual ~CardProvider() = default;
  virtual ProviderAnswer Charge(const CardDetails& card, std::int64_t amount, std::string_view currency) = 0;
};

class CodeSender {
 public:
  virtual ~CodeSender() = default;
  virtual void Send(std::string_view mobile, std::string_view text) = 0;
};

// Collections stay pending for `settleSeconds` (a followed one also until its
// status was asked once, so the follower always sees it pending first); a phone
// number ending in 9 is refused by the operator, any other succeeds. Payouts are
// answered at once by the same rule.
class SandboxMobileMoney : public MobileMoneyProvider {
 public:
  explicit SandboxMobileMoney(std::int64_t settleSeconds = 3) : settleSeconds_(settleSeconds) {}
  ProviderAnswer Check(const MobileMoneyOrder& order, std::int64_t now) override;

 private:
  std::int64_t settleSeconds_;
};

// The card processor's published test numbers: 4242 4242 4242 4242 and
// 5555 5555 5555 4444 are paid; 4000 0000 0000 9995 has too little money; any
// other number is declined.
class SandboxCards : public CardProvider {
 public:
  ProviderAnswer Charge(const CardDetails& card, std::int64_t amount, std::string_view currency) override;
};

// Keeps the messages in memory, where tests read them; nothing is written anywhere.
class SandboxOutbox : public CodeSender {
 public:
  struct Message {
    std::string mobile, text;
  };
  void Send(std::string_view mobile, std::string_view text) override;
  std::vector<Message> Messages() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};

struct PaymentProviders {
  std::shared_ptr<MobileMoneyProvider> mobileMoney;
  std::shared_ptr<CardProvider> cards;
  std::shared_ptr<CodeSender> codes;
  // A new one-time code (six digits from the CSPRNG).
  std::function<std::string()> newCode;

  // The sandboxes. DF_SANDBOX_CODE (six digits), when set, is the code every
  // request gets, so that a scripted run of the game can type it.
  static PaymentProviders Sandboxes();
};

}  // namespace game
