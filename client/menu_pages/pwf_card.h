#pragma once
// A card of the play-with-friends menu. Besides what a one-on-one card does, its
// entry is paid from the cash wallet or from the coin wallet of the game's brand,
// it shows one prize, the challenges left, and selecting the game would send a
// challenge (to the chosen player, or as a public one) instead of asking for legs;
// challenges need the chat service, so for now selecting says they cannot be sent.

#include <map>
#include <string>
#include <vector>

#include "client/menu_pages/card_data.h"
#include "client/menu_pages/one_on_one_card.h"
#include "client/phone_services/web_view.h"

class PWFCard : public OneOnOneCard {
 public:
  static constexpr const char* kChallengeNotSentTitle = "Ui.ChallengeNotSent";
  static constexpr const char* kChallengeNotSentText = "Ui.ChallengeNotSentText";

  std::string betType = "pwf";
  engine::Ref<engine::ui::Button> m_payMainButton, m_payVirtualButton;
  engine::Ref<engine::ui::Text> remainingChallengeTxt;
  // Shown where the table offers a web form that gives its coins: opens it in the web view.
  engine::Ref<engine::ui::Button> _GetVirtualCoin;
  engine::Ref<WebView> webView;
  std::map<std::string, Callback::BrandWallet> _coinIDs;
  std::vector<std::string> cacheAllowedCountries;
  CardData cardData;

  // "cash" for a cash-wallet game, else the brand coin's name.
  std::string GetCardIconId() const { return WalletType == "wallet" ? "cash" : CoinName; }

  // Lights the card's event marker (when it has one) while its table runs an event.
  void SetNotif();
  void InitPWF(const std::vector<float>& prizes, const std::vector<std::string>& rulesInfo,
               const std::vector<std::string>& allowedCountries, bool hasTickets, int gameCount, bool coinAvailable,
               const CardData& record);
  void OnGetBalance(const Callback::Wallet& wallet) override;
  void OnGameSelected() override;
  void UpdateAvailability(const MatchInfo& matchInfoResponse) override;
  void ShowLeaderboard() override;
  void OnPurchase(const Callback::OneOnOnePuchase& purchase) override;
  void OnPurchaseFailed(const std::string& message);

 protected:
  void OnEnable() override;

 private:
  void Pay(const std::string& mode);
  void OpenCoinForm();
};
