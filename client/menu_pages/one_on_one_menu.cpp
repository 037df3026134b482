/*
 * Asks the server for the one-on-one tables and turns each matching record into a filled card.
 * RequestData passes the answer to SetCardData, or the error to OnFailedGetCards. ApplyCardData
 * then builds the cards in a fixed order: fields, rematch check, image, match rules, Init. The
 * game ID of the most recent match decides which card asks for its availability at once.
 */
#include "client/menu_pages/one_on_one_menu.h"

#include "client/api/api_manager.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/card_rules.h"
#include "client/menu_pages/one_on_one_card.h"
#include "client/menu_pages/page_parts.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

void OneOnOneMenu::RequestData() {
  APIManager* api = APIManager::Instance();
  if (!api) return OnFailedGetCards(Localize("Ui.NoGameServer"));
  engine::Ref<OneOnOneMenu> self(this);
  api->GetOneOnOnCards<std::vector<CardData>>(
      [self](const std::vector<CardData>& cards) { if (self) self->SetCardData(cards); },
      [self](const std::string& message) { if (self) self->OnFailedGetCards(message); }, "1vs1", "");
}

void OneOnOneMenu::ApplyCardData(const std::vector<CardData>& cardDatas) {
  GameManager* manager = GameManager::Instance();
  const std::string lastFinished = manager->recentMatch.gameData.gameID;
  for (const CardData& record : cardDatas) {
    // Records of other bet types are skipped, even though the request already names "1vs1".
    if (record.betType != "1vs1") continue;
    engine::GameObject* view = MakeCardView();
    auto* card = view ? view->GetComponent<OneOnOneCard>() : nullptr;
    if (!card) continue;
    // Has to come first: FreeBets, GameID and StadiumID are read from the card below.
    card_rules::FillCard(*card, record, MatchType::oneononeBet);
    // A free bet counts as a ticket, so a record with no active bet but FreeBets of 1 gives true.
    const bool ticket = record.isBetAlreadyActiveForUser || card->FreeBets > 0;
    dflog::Info("rematch for " + lastFinished + " | " + card->GameID);
    // An empty ID means there is no finished match to follow, so no card asks for a rematch.
    if (!lastFinished.empty() && card->GameID == lastFinished) {
      dflog::Info("Rematch is available");
      if (record.isBetAlreadyActiveForUser) dflog::Warning("the server reports a ticket although every leg was played");
      engine::Ref<OneOnOneCard> target(card);
      if (APIManager* api = APIManager::Instance())
        api->GetOneOnOneAvailabilityRequest<MatchInfo>(
            card->GameID,
            [target](const MatchInfo& info) {
              page_parts::HideLoading();
              if (target) target->UpdateAvailability(info);
            },
            [](const std::string& reason) {
              page_parts::HideLoading();
              dflog::Error("availability: " + reason);
            });
    }
    DownloadImage(*card, "Banner/texture/" + card->StadiumID + ".png");
    card->gameConfig = card_rules::Config(*card, "RegularTime", kMatchTimer, kExtraTime);
    card->Init(record.prize, record.gameInfo, record.allowedCountries, ticket, record.gameCount);
  }
}
