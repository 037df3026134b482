#include "servers/game/payment_providers.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <stdexcept>

namespace game {

namespace {

void Wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

bool SixDigits(std::string_view s) {
  if (s.size() != 6) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

std::string RandomCode() {
  std::string code;
  while (code.size() < 6) {
    unsigned char byte = 0;
    if (RAND_bytes(&byte, 1) != 1) throw std::runtime_error("no random bytes available");
    if (byte < 250) code.push_back(static_cast<char>('0' + byte % 10));  // no bias toward low digits
  }
  return code;
}

}  // namespace

CardDetails::~CardDetails() {
  Wipe(number);
  Wipe(expMonth);
  Wipe(expYear);
  Wipe(cvc);
}

ProviderAnswer SandboxMobileMoney::Check(const MobileMoneyOrder& order, std::int64_t now) {
  const bool refused = !order.phone.empty() && order.phone.back() == '9';
  if (!order.payout && (now < order.createdAt + settleSeconds_ || (order.followed && order.statusChecks == 0)))
    return {PaymentOutcome::Pending, "pending"};
  if (refused) return {PaymentOutcome::Failed, "The operator refused the payment"};
  return {PaymentOutcome::Succeeded, "successful"};
}

ProviderAnswer SandboxCards::Charge(const CardDetails& card, std::int64_t, std::string_view) {
  if (card.number == "4242424242424242" || card.number == "5555555555554444") return {PaymentOutcome::Succeeded, "succeeded"};
  if (card.number == "4000000000009995") return {PaymentOutcome::Failed, "Your card has insufficient funds."};
  return {PaymentOutcome::Failed, "Your card was declined."};
}

void SandboxOutbox::Send(std::string_view mobile, std::string_view text) {
  std::lock_guard lock(mutex_);
  messages_.push_back({std::string(mobile), std::string(text)});
}

std::vector<SandboxOutbox::Message> SandboxOutbox::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

PaymentProviders PaymentProviders::Sandboxes() {
  PaymentProviders p;
  p.mobileMoney = std::make_shared<SandboxMobileMoney>();
  p.cards = std::make_shared<SandboxCards>();
  p.codes = std::make_shared<SandboxOutbox>();
  const char* fixed = std::getenv("DF_SANDBOX_CODE");
  if (fixed && SixDigits(fixed)) {
    p.newCode = [code = std::string(fixed)] { return code; };
  } else {
    p.newCode = RandomCode;
  }
  return p;
}

}  // namespace game
