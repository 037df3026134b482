/*
 * Takes a player from a tournament to a playable game id, with a ticket check and, if he agrees, a
 * purchase in between. Prepare asks for the game id, then for the tickets, and AfterTicket picks
 * between playing and asking to buy. Each step starts in the callback of the one before, and
 * failures along the way end in Cancel, which shows the reason.
 */
#include "client/tournament/match_ticket.h"

#include <memory>

#include "client/api/api_manager.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "platform/log/log.h"

namespace tournament_rules {

TicketStep AfterTicket(const std::optional<MatchInfo>& answer) {
  if (!answer) return TicketStep::Cancel;
  // Either count above zero is enough: 0 remaining with 1 free bet plays, while -1 remaining with
  // none asks to buy.
  return answer->remaining > 0 || answer->freeBets > 0 ? TicketStep::Play : TicketStep::AskToBuy;
}

}  // namespace tournament_rules

namespace {

using Play = std::function<void(const std::string&)>;

void Cancel(const std::string& why) {
  dflog::Info("tournament match not started: " + why);
  InformationWidget::Info info;
  info.title = Localize(TournamentTicket::kCancelledTitle);
  info.content = why;
  info.okLable = Localize("Ui.Ok");
  if (UI_Manager* ui = UI_Manager::Instance()) {
    // The loading overlay is taken down before the pop-up is added; the path that goes straight to
    // play leaves it up.
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    ui->AddWidget(Widget_ID::Information, info);
  }
}

// Runs only from the confirmation's yes. A completed purchase goes straight to play without asking
// for the tickets again.
void Buy(const std::string& gameId, const std::shared_ptr<Play>& play) {
  APIManager* api = APIManager::Instance();
  if (!api) return Cancel(Localize("Tournament.ServerUnreachable"));
  dflog::Info(">>>>>>>>>>>purchase the match<<<<<<<<<<<,: " + gameId);
  api->PurchaseOneOnOne(
      gameId, "0", "wallet",
      [gameId, play](const Callback::OneOnOnePuchase&) {
        dflog::Info("PlayTournament: " + gameId);
        (*play)(gameId);
      },
      [](const std::string& why) { Cancel(why.empty() ? Localize("Tournament.TicketNotBought") : why); });
}

void AskToBuy(const std::string& gameId, const std::shared_ptr<Play>& play) {
  ConfirmationWidget::ConfirmInfo confirm;
  confirm.title = Localize(TournamentTicket::kPurchaseTitle);
  confirm.content = Localize("Tournament.NoTicketBuyOne");
  // Only yes is given an action, so a player who declines buys nothing and play is not called.
  confirm.onClickYes = [gameId, play] { Buy(gameId, play); };
  if (UI_Manager* ui = UI_Manager::Instance()) {
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    ui->AddWidget(Widget_ID::Confirmation, confirm);
  }
}

}  // namespace

void TournamentTicket::Prepare(std::int64_t tournamentId, std::function<void(const std::string& gameId)> play) {
  APIManager* api = APIManager::Instance();
  if (!api) return Cancel(Localize("Tournament.ServerUnreachable"));
  // One copy of play is shared by the nested callbacks and stays alive until the last of them is
  // gone. It is called unchecked, so callers must pass a real function.
  auto shared = std::make_shared<Play>(std::move(play));
  api->GetGameForTournamentRequest(
      tournamentId,
      [shared](const APIResponse::DatabaseID& game) {
        const std::string gameId = game._id;
        APIManager* api = APIManager::Instance();
        // An empty game id counts as a failure even though the request itself succeeded.
        if (!api || gameId.empty()) return Cancel(Localize("Tournament.GameUnknown"));
        api->GetOneOnOneAvailabilityRequest<MatchInfo>(
            gameId,
            [gameId, shared](const MatchInfo& answer) {
              // The answer is present here, so the step is Play or AskToBuy; a failed request goes
              // to the error callback below.
              switch (tournament_rules::AfterTicket(answer)) {
                case tournament_rules::TicketStep::Play:
                  dflog::Info("PlayTournament: " + gameId);
                  return (*shared)(gameId);
                case tournament_rules::TicketStep::AskToBuy: return AskToBuy(gameId, shared);
                case tournament_rules::TicketStep::Cancel: break;
              }
            },
            // No answer is no "none left": nothing is bought.
            [](const std::string& why) { Cancel(why.empty() ? Localize("Tournament.TicketNotChecked") : why); });
      },
      [](const std::string& why) { Cancel(why.empty() ? Localize("Tournament.GameUnknown") : why); });
}
