/*
 * Runs one quick match from the QUICKMATCH game state: it asks the server what the player holds
 * for one fixed offer, buys a ticket if there is nothing, asks again, then hands over to
 * matchmaking. Control passes through the API callbacks, and a run ends in Search or Fail, which
 * both clear running_ so that a later press can start anew. bought_ belongs to a single run and
 * keeps it to one purchase.
 */
#include "client/lobby/quick_match.h"

#include "client/api/api_manager.h"
#include "client/lobby/goal_rules.h"
#include "client/lobby/photon_networking.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

namespace quickmatch {

GameplayConfig Rules() {
  // Three goals decide it; with no clock set the match runs until they fall.
  return GoalRules(kGameId, 3, 0, 0);
}

// Either count is enough by itself, and zero or less counts as nothing: remaining 0 with freeBets
// 1 searches, even after a purchase.
Step AfterAvailability(const MatchInfo& answer, bool alreadyBought) {
  if (answer.remaining > 0 || answer.freeBets > 0) return Step::Search;
  return alreadyBought ? Step::GiveUp : Step::Buy;
}

}  // namespace quickmatch

void QuickMatch::Awake() { GameStates::RegisterStates(GAME_STATE::QUICKMATCH, CurrentState(this, &QuickMatch::Run)); }

// Names the same state, object and method as Awake did, so that the registration does not outlive
// the component.
void QuickMatch::OnDestroy() { GameStates::UnregisterStates(GAME_STATE::QUICKMATCH, CurrentState(this, &QuickMatch::Run)); }

void QuickMatch::Run() {
  // One quick match at a time: a second press while the first is asked changes nothing.
  if (running_) return;
  dflog::Info("quick match");
  running_ = true;
  // Reset here and not in CheckAvailability, because Buy comes back through that method: a reset
  // there would forget the purchase and let the run pay twice.
  bought_ = false;
  if (GameManager* gm = GameManager::Existing()) gm->ClearLastMatch();
  CheckAvailability();
}

void QuickMatch::CheckAvailability() {
  APIManager* api = APIManager::Instance();
  if (!api) return Fail("");
  dflog::Info(std::string("CheckAvailability: ") + quickmatch::kGameId);
  // The answer may arrive after this component is destroyed. The callbacks test the Ref first and
  // then do nothing, where a captured this would dangle.
  engine::Ref<QuickMatch> self(this);
  api->GetOneOnOneAvailabilityRequest<MatchInfo>(
      quickmatch::kGameId, [self](const MatchInfo& answer) { if (self) self->OnAvailability(answer); },
      [self](const std::string& reason) { if (self) self->Fail(reason); });
}

void QuickMatch::OnAvailability(const MatchInfo& answer) {
  switch (quickmatch::AfterAvailability(answer, bought_)) {
    case quickmatch::Step::Search: return Search(answer);
    case quickmatch::Step::Buy: return Buy();
    case quickmatch::Step::GiveUp:
      dflog::Error("a ticket was bought, yet the server counts none for the quick match");
      return Fail("No ticket for the quick match");
  }
}

void QuickMatch::Buy() {
  APIManager* api = APIManager::Instance();
  if (!api) return Fail("");
  engine::Ref<QuickMatch> self(this);
  api->PurchaseOneOnOne(
      quickmatch::kGameId, "", quickmatch::kPaymentMode,
      [self](const Callback::OneOnOnePuchase&) {
        if (!self) return;
        // Must be set before the availability is asked again: OnAvailability reads it, and an
        // answer of 0 and 0 now gives up instead of buying.
        self->bought_ = true;
        UserItem::UpdateItem(Callback::ItemType::Wallet, {}, {});
        self->CheckAvailability();
      },
      [self](const std::string& reason) { if (self) self->Fail(reason); });
}

void QuickMatch::Search(const MatchInfo& answer) {
  running_ = false;
  GameManager* gm = GameManager::Instance();
  // Taken as a copy, since the assignment below replaces the record whose stadium and maxChallenge
  // are carried into the new one.
  const GameData previous = gm->recentMatch.gameData;
  const GameplayConfig rules = quickmatch::Rules();
  gm->recentMatch.gameData = GameData(quickmatch::kGameId, quickmatch::kAmount, MatchType::pwf, rules, false,
                                      previous.stadium, previous.maxChallenge, answer, std::nullopt);
  gm->currency = quickmatch::kPaymentMode;
  GameManager::SelectedConfig(rules);
  PhotonNetworking* networking = PhotonNetworking::Existing();
  if (NetworkSession* session = networking ? networking->Session() : nullptr) session->isQuickMatch = true;
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
}

// Frees the run first, then replaces the loading overlay with a message whose OK button leads to
// the main menu. With no UI_Manager the log alone tells of the failure.
void QuickMatch::Fail(const std::string& reason) {
  running_ = false;
  dflog::Info("quick match not started: " + reason);
  InformationWidget::Info info;
  info.title = Localize(quickmatch::kFailedTitle);
  info.content = reason;
  info.okLable = Localize("Ui.Ok");
  info.onClickOk = [] { GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU); };
  if (UI_Manager* ui = UI_Manager::Instance()) {
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    ui->AddWidget(Widget_ID::Information, info);
  }
}

void RegisterQuickMatchType() {
  engine::ui::RegisterComponentType("QuickMatch", [](engine::GameObject& o, const engine::ui::Json&, engine::ui::LayoutBinder&) {
    o.AddComponent<QuickMatch>();
  });
}
