/*
 * Turns the server's transaction records into the row texts of the transactions list.
 * WalletManager narrows the list with Apply, copies the row template for each record left, points
 * the copy at its own texts with TakeTextsOf and fills them with Assign. Assign gets its texts
 * from DescribeTransaction, which touches no view. TakeTextsOf has to come before Assign, or the
 * values would not go to the new row's texts.
 */
#include "client/wallet/transaction_view.h"

#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/wallet/copy_refs.h"
#include "client/wallet/wallet_rules.h"

// The names keep the order of filters, since the dropdown's index is used to look up filterValue
// there.
std::vector<std::string> TransactionFilter::GetFilterNames() const {
  std::vector<std::string> names;
  for (const Filter& f : filters) names.push_back(Localize(f.nameKey));
  return names;
}

// The comparison is exact, so an unknown filter gives an empty list.
std::vector<WalletTransaction> TransactionFilter::Apply(const std::string& filter, const std::vector<WalletTransaction>& all) {
  std::vector<WalletTransaction> shown;
  for (const WalletTransaction& t : all)
    if (filter == "All" || t.walletType == filter) shown.push_back(t);
  return shown;
}

namespace {

std::string OperationText(const std::string& operation) {
  if (operation == "debit") return Localize("Wallet.Operation.Debit");
  if (operation == "credit") return Localize("Wallet.Operation.Credit");
  if (operation == "transfer") return Localize("Wallet.Operation.Transfer");
  if (operation == "betPurchase") return Localize("Wallet.Operation.BetPurchase");
  // An operation without a text of its own is shown by its raw name.
  return operation;
}

// "2027-01-15T08:00:00.000Z" as "2027-01-15 08:00" (UTC); other texts as sent.
std::string TimeText(const std::string& iso) {
  // Sixteen characters reach to the end of the minutes, so both cuts below stay within the text.
  if (iso.size() < 16 || iso[10] != 'T') return iso;
  return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

}  // namespace

TransactionTexts DescribeTransaction(const WalletTransaction& t, const std::string& localPlayerId) {
  TransactionTexts x;
  x.amount = wallet::MinorText(wallet::ToMinor(t.amount));
  x.balance = wallet::MinorText(wallet::ToMinor(t.balance));
  x.status = t.status;
  x.reference = TimeText(t.updatedAt);
  x.initiated = TimeText(t.createdAt);
  x.operation = OperationText(t.operation);
  // Any type but "wallet" is labelled a coin wallet, an empty one too.
  x.type = Localize(t.walletType == "wallet" ? "Wallet.Type.Wallet" : "Wallet.Type.CoinWallet");
  if (t.hasMatch) {
    x.reason = t.match.reason;
    x.score = t.match.playerOneGoal + " : " + t.match.playerTwoGoal;
    x.winner = t.match.winnerName;
    x.matchStatus = t.match.matchStatus;
    x.opponent = t.match.playerOneUserName == localPlayerId ? t.match.playerTwoUserName : t.match.playerOneUserName;
    x.winLose = t.winnings ? "Win" : "Lose";
  } else {
    // Without a match there is no game to win or lose, so winnings is not looked at.
    x.score = x.winner = x.matchStatus = x.winLose = x.opponent = "-";
    x.reason = t.reason.empty() ? "-" : t.reason;
  }
  return x;
}

void TransactionView::Assign(const WalletTransaction& transaction) {
  const TransactionTexts x = DescribeTransaction(transaction, PlayerSettings::LocalPlayerID());
  // A text the layout left unbound is skipped.
  auto set = [](const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
  };
  set(amount, x.amount);
  set(balance, x.balance);
  set(status, x.status);
  set(operation, x.operation);
  set(reference, x.reference);
  set(initiated, x.initiated);
  set(winLose, x.winLose);
  set(reason, x.reason);
  set(score, x.score);
  set(winner, x.winner);
  set(opponent, x.opponent);
  set(matchStatus, x.matchStatus);
  set(type, x.type);
}

void TransactionView::TakeTextsOf(const TransactionView& from, const engine::GameObject& templ) {
  const engine::GameObject& copy = Owner();
  // Each text is paired with the template's own; a text added to the class has to be added here
  // and in Assign.
  for (auto [mine, theirs] : {std::pair{&amount, &from.amount}, {&balance, &from.balance}, {&status, &from.status},
                              {&operation, &from.operation}, {&reference, &from.reference}, {&initiated, &from.initiated},
                              {&winLose, &from.winLose}, {&reason, &from.reason}, {&score, &from.score}, {&winner, &from.winner},
                              {&opponent, &from.opponent}, {&matchStatus, &from.matchStatus}, {&type, &from.type}})
    *mine = wallet::InCopy(*theirs, templ, copy);
}
