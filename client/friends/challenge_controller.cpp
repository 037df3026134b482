/*
 * Takes a challenge or an open offer from the player's yes to the start of the match. PlayNow and
 * TakeOffer claim the shared accepting_ flag, then Check fetches the table and asks about the
 * ticket, Buy pays if needed, and Start sends the answer through the chat. These steps are chained
 * by server callbacks, so each one copies what it needs and looks up the chat, UI and API again.
 * Fail ends a broken attempt and frees the flag; after a successful start it stays set until
 * Reset.
 */
#include "client/friends/challenge_controller.h"

#include "client/api/api_manager.h"
#include "client/chat/chat_instance.h"
#include "client/chat/vkr_main_chat.h"
#include "client/friends/challenge_rules.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"

// Empty by default; when set, its answer replaces the Photon query, here and in the pop-up.
std::function<bool()> ChallengeController::inRoom;

namespace {

// Looked up at each use rather than kept, because the chat can go away while a server answer is
// pending. Callers must handle null.
VKR_MainChat* Chat() {
  ChatInstance* chat = ChatInstance::Existing();
  return chat ? chat->chatHandler.Get() : nullptr;
}

bool InRoom() {
  if (ChallengeController::inRoom) return ChallengeController::inRoom();
  return PhotonMatchmaking::InMatchRoom(PhotonInterface::Existing() ? PhotonInterface::Existing()->Get() : nullptr);
}

// The key "challenge" is given both when adding and when removing the overlay, so the two must
// stay the same.
void Loading(bool on) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  if (on)
    ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{"Widget.LoadingScreen.MatchGettingReady",
                                                                        LoadingWidget::LoadingType::WaitingOpponent, "challenge", {}});
  else
    ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("challenge"));
}

}  // namespace

// False also when there is no chat. In a match it returns true although nothing starts, because
// the challenge has been answered and the caller can drop it.
bool ChallengeController::PlayNow(const ChallengeData& challenge) {
  if (accepting_) return false;
  VKR_MainChat* chat = Chat();
  if (!chat) return false;
  // Set before Check, which can fail before it returns; set afterwards, it would undo the release
  // in Fail and block later challenges.
  accepting_ = true;
  if (InRoom()) {
    // In a match now: the challenger hears "not now", nothing starts.
    chat->AcceptRequest(false, challenge, ChallengeSource::Private);
    chat->StartPWFRequest(false, ChallengeSource::Private, challenge);
    accepting_ = false;
    return true;
  }
  Loading(true);
  Check(challenge, ChallengeSource::Private);
  return true;
}

// Being in a room is a plain false here and sends nothing, unlike in PlayNow, where a challenger
// is waiting for an answer.
bool ChallengeController::TakeOffer(const ChallengeData& offer) {
  if (accepting_ || InRoom()) return false;
  VKR_MainChat* chat = Chat();
  if (!chat) return false;
  accepting_ = true;
  // Logged before Check, which looks the request up by player1 and writes the table's terms into
  // it.
  chat->LogPWFRequest(offer.player1, offer.player2, offer.content);
  Loading(true);
  Check(offer, ChallengeSource::Public);
  return true;
}

// The callbacks capture the challenge by value: the reference may point into a pop-up row, which
// is removed as soon as PlayNow returns.
void ChallengeController::Check(const ChallengeData& challenge, ChallengeSource source) {
  APIManager* api = APIManager::Instance();
  if (!api) return Fail(challenge, "", source);
  dflog::Info("PlayNow() check the offer and the remaining ticket");
  api->GetOneOnOnCardsPWF(
      challenge.content.game,
      [challenge, source](const CardInfo& table) {
        // A value here is the reason for refusing, which goes on to the player; an empty result
        // means the terms match.
        if (const auto refusal = challenge_rules::Refusal(challenge.content, table)) {
          dflog::Warning("challenge from " + challenge.player1 + " refused: " + *refusal);
          return Fail(challenge, *refusal, source);
        }
        ChallengeData onTable = challenge;
        onTable.content = challenge_rules::OnTable(challenge.content, table);
        // The logged request is what this side starts the match with: the table's terms.
        if (VKR_MainChat* chat = Chat())
          if (ChallengeData* logged = chat->GetChallengeDataByPlayer1(challenge.player1)) logged->content = onTable.content;
        APIManager* api = APIManager::Instance();
        if (!api) return Fail(challenge, "", source);
        api->GetOneOnOneAvailabilityRequest<MatchInfo>(
            table._id,
            [onTable, table, source](const MatchInfo& answer) {
              if (challenge_rules::AfterAvailability(answer) == challenge_rules::Step::Start) return Start(onTable, source);
              // A direct challenge goes straight to the purchase without a question, its terms
              // having passed the comparison with the table above.
              if (source != ChallengeSource::Public) return Buy(onTable, table, source);
              // An offer from anyone: the player says yes to the table's price first.
              Loading(false);
              // While this question is open accepting_ stays true, so no other challenge can be
              // taken up until yes leads to Start or Fail, or no frees the flag.
              ConfirmationWidget::ConfirmInfo confirm;
              confirm.title = "Purchase Tier";
              confirm.content = "Are you sure to purchase for <color=red>" +
                                engine::ui::EscapeRichText(std::to_string(table.entryFee)) + "</color>?";
              confirm.onClickYes = [onTable, table, source] {
                Loading(true);
                Buy(onTable, table, source);
              };
              // Nothing was bought or sent yet, so freeing the flag is all that a no has to do.
              confirm.onClickNo = [] { accepting_ = false; };
              if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, confirm);
            },
            [onTable, source](const std::string& reason) {
              dflog::Error("onFailedReason: " + reason);
              Fail(onTable, reason, source);
            });
      },
      [challenge, source](const std::string& reason) { Fail(challenge, reason, source); });
}

// The price and wallet type come from the table record, not from the challenge. Start is reached
// only from the success callback, so a failed payment never starts a match.
void ChallengeController::Buy(const ChallengeData& challenge, const CardInfo& table, ChallengeSource source) {
  APIManager* api = APIManager::Instance();
  if (!api) return Fail(challenge, "", source);
  api->PurchaseOneOnOne(
      table._id, std::to_string(table.entryFee), APIManager::PaymentType(table.walletType),
      [challenge, source](const Callback::OneOnOnePuchase&) {
        dflog::Info("Purchase is completed, accept the challenge");
        UserItem::UpdateItem(Callback::ItemType::Wallet, {}, {});
        Start(challenge, source);
      },
      [challenge, source](const std::string& reason) {
        dflog::Info("Purchase Failed, Reason: " + reason);
        Fail(challenge, reason, source);
      });
}

// On success accepting_ is left set, which keeps further challenges out while the match is being
// prepared. Reset, called by the pop-up on CANCELMATCH and MAIN_MENU, frees it.
void ChallengeController::Start(const ChallengeData& challenge, ChallengeSource source) {
  Loading(false);
  VKR_MainChat* chat = Chat();
  if (!chat) return Fail(challenge, "The chat is not connected", source);
  // An offer's publisher waits for the start record alone; a challenger hears the answer first.
  if (source != ChallengeSource::Public) chat->AcceptRequest(true, challenge, source);
  chat->StartPWFRequest(true, source, challenge);
}

// The one way out for errors: the overlay and the flag are released first, whatever parts of the
// UI or chat exist. The reason may be empty, for instance when there is no API; the window then
// shows only its title.
void ChallengeController::Fail(const ChallengeData& challenge, const std::string& reason, ChallengeSource source) {
  Loading(false);
  accepting_ = false;
  // A challenger is told; an offer's publisher keeps its offer open for others.
  if (source != ChallengeSource::Public)
    if (VKR_MainChat* chat = Chat()) chat->DeclinePWFRequest(challenge.player1, reason);
  InformationWidget::Info info;
  info.title = challenge_rules::kFailedTitle;
  info.content = reason;
  info.okLable = "Ok";
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// Leaves accepting_ alone, so one challenge can be declined while another is still being accepted.
void ChallengeController::RejectChallenge(const std::string& challenger) {
  dflog::Info("decline the challenge of " + challenger);
  if (VKR_MainChat* chat = Chat()) chat->DeclinePWFRequest(challenger, "");
}
