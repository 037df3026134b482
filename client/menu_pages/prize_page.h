#pragma once
// The prizes of a game's final positions as lines of text ("Rank 1. 500 <sprite>"),
// from the card information it was given; refreshed from that information every 30
// seconds while it lives.

#include "client/api/api_records.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class PrizePage : public Page {
 public:
  static constexpr double kRefreshSeconds = 30;
  static constexpr const char* kNoPrizes = "Ui.NoPrizesSet";

  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::ui::Button> _backButton;
  engine::Ref<engine::ui::Text> _prizeText, _titleText;
  std::optional<CardInfo> _cardInfo;

  void SetCardInfo(const CardInfo& newCardInfo);
  void RefreshTableInfo();
  // The prize lines of the card information, in its order.
  static std::string PrizeLines(const CardInfo& info);

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;

 private:
  double untilRefresh_ = kRefreshSeconds;
};
