#pragma once
// The small wallet views outside the pop-up: the balance label of the menus
// (cash and every brand's coins, each after its icon; the last text survives a
// change of screen), the prize panel of a paid match, and a coin's button.

#include <string>

#include "client/lobby_pages/prize_display.h"
#include "client/widgets/user_item.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

struct WalletBalanceValue {
  static std::string& valueText();
};

// The label's text for a wallet record.
std::string WalletLabelText(const Callback::Wallet& wallet);

class WalletItemLable : public UserItem {
 public:
  engine::Ref<engine::ui::Text> _lable;
  std::string _value;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void UpdateLocalItem(const std::any& item) override;
};

// The matchmaking page's prize panel of a paid match: the local player's prize.
class BetInGame : public engine::Component, public PrizeDisplay {
 public:
  engine::Ref<engine::ui::Text> _prizeText;
  void Show(bool isShow) override;
  void UpdatePrize();

 protected:
  void Start() override;
};

class VirtualCoinButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _lable;
  void SetCoinName(const std::string& coinName);
  void Reset();
  void Deactivate();
  void Setup() {}
};
