/*
 * Fills the view's two texts, leaving amount and currency to be joined by card_texts::Prize.
 */
#include "client/menu_pages/prize_view.h"

#include "client/menu_pages/card_texts.h"

void PrizeView::SetPrize(const std::string& rank, const std::string& prize, const std::string& currency) {
  if (_rankText) _rankText->SetText(rank);
  if (_prizeText) _prizeText->SetText(card_texts::Prize(prize, currency));
}
