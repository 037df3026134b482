/*
 * Writes the prizes of the stored card information into the page's text. SetCardInfo, showing the
 * page and the timer in Update all end in RefreshTableInfo, which reads only _cardInfo and asks no
 * server.
 */
#include "client/menu_pages/prize_page.h"

#include "client/menu_pages/card_texts.h"
#include "client/menu_pages/page_parts.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

using namespace page_parts;

std::string PrizePage::PrizeLines(const CardInfo& info) {
  std::string text;
  // Without a brand the amount carries the "cash" sprite; otherwise brandRefId names the sprite.
  for (const LeaguePrize& p : info.pwfLeaguePrizes)
    text += "Rank " + std::to_string(p.position) + ". " + card_texts::Number(p.prize) + " " +
            card_texts::SpriteTag(info.brandRefId.empty() ? "cash" : info.brandRefId) + "\n";
  return text;
}

void PrizePage::OnAwake() {
  // Back leads to the page the prizes were opened from.
  Bind(_backButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoPreviousPage();
  });
}

void PrizePage::Update() {
  untilRefresh_ -= GetRuntime().Time().deltaTime;
  if (untilRefresh_ > 0) return;
  // The countdown restarts from the full period, so an overshoot is dropped: at -0.2 it goes back
  // to 30, not 29.8.
  untilRefresh_ = kRefreshSeconds;
  RefreshTableInfo();
}

void PrizePage::SetCardInfo(const CardInfo& newCardInfo) {
  _cardInfo = newCardInfo;
  RefreshTableInfo();
}

void PrizePage::OnToggle(bool on, const StateData&) {
  if (on) RefreshTableInfo();
}

void PrizePage::RefreshTableInfo() {
  if (!_cardInfo) {
    // Opened without a game (the zone menu's prizes): say so rather than a blank card.
    SetText(_prizeText, Localize(kNoPrizes));
    // The title is not touched on this path.
    return;
  }
  dflog::Info("brand ref: " + _cardInfo->brandRefId);
  SetText(_titleText, _cardInfo->gameName);
  SetText(_prizeText, _cardInfo->pwfLeaguePrizes.empty() ? Localize(kNoPrizes) : PrizeLines(*_cardInfo));
}
