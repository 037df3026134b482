/*
 * Shows wallet balances and match prizes in labels outside the wallet pop-up. UpdateLocalItem
 * builds a label's text from a wallet record; on destruction the text goes into one shared string,
 * from which the next label's Awake starts before fresh data comes. The prize panel reads the
 * recent match from GameManager.
 */
#include "client/wallet/wallet_labels.h"

#include <cctype>

#include "client/match/game_manager.h"
#include "client/wallet/wallet_rules.h"
#include "platform/engine/game_object.h"

std::string& WalletBalanceValue::valueText() {
  static std::string text;
  return text;
}

std::string WalletLabelText(const Callback::Wallet& wallet) {
  std::string text = "<sprite name=\"cash\"> " + wallet::MinorText(wallet::ToMinor(wallet.balance));
  for (const Callback::BrandWallet& b : wallet.brandWallet) {
    std::string coin = b.coinName;
    // tolower takes the value of an unsigned char; a negative char would be undefined behaviour.
    for (char& ch : coin) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    text += " <sprite name=\"" + coin + "\"> " + wallet::MinorText(wallet::ToMinor(b.balance));
  }
  return text;
}

void WalletItemLable::Awake() {
  _itemType = Callback::ItemType::Wallet;
  if (!WalletBalanceValue::valueText().empty()) {
    _value = WalletBalanceValue::valueText();
    if (_lable) _lable->SetText(_value);
  }
}

void WalletItemLable::OnDestroy() {
  // With several labels, the one destroyed last decides the text that is kept.
  WalletBalanceValue::valueText() = _value;
  UserItem::OnDestroy();
}

void WalletItemLable::UpdateLocalItem(const std::any& item) {
  // The pointer form of any_cast gives null for another type instead of throwing.
  const auto* wallet = std::any_cast<Callback::Wallet>(&item);
  if (!wallet) return;
  _value = WalletLabelText(*wallet);
  if (_lable) _lable->SetText(_value);
}

void BetInGame::Start() {
  GameManager* manager = GameManager::Existing();
  if (manager) {
    UpdatePrize();
    const MatchType type = manager->recentMatch.gameData.matchType;
    // These three match types keep the panel; with another type, or no manager, it hides itself.
    if (type == MatchType::oneononeBet || type == MatchType::pwf || type == MatchType::pwfLeague) return;
  }
  Owner().SetActive(false);
}

void BetInGame::Show(bool isShow) {
  if (isShow) UpdatePrize();
  Owner().SetActive(isShow);
}

void BetInGame::UpdatePrize() {
  GameManager* manager = GameManager::Existing();
  if (!manager || !_prizeText) return;
  if (const PlayerMatchData* local = manager->recentMatch.LocalPlayer())
    _prizeText->SetText(wallet::MinorText(wallet::ToMinor(local->prize)));
}

void VirtualCoinButton::SetCoinName(const std::string& coinName) {
  if (_lable) _lable->SetText(coinName);
}

void VirtualCoinButton::Reset() {
  if (auto* b = Owner().GetComponent<engine::ui::Button>()) b->onClick.RemoveAllListeners();
}

void VirtualCoinButton::Deactivate() {
  if (auto* b = Owner().GetComponent<engine::ui::Button>()) b->SetInteractable(false);
}
