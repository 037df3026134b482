#pragma once
// One prize of a game on a mode card: its rank and its amount with the currency's
// sprite. Either text may be missing from the view.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class PrizeView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _rankText, _prizeText;

  void SetPrize(const std::string& rank, const std::string& prize, const std::string& currency);
  void ShowPrizeView(bool show) { Owner().SetActive(show); }
};
