#pragma once
// One row of the wallet's transactions list, and the filter whose entries the
// list's dropdown offers ("All" lets every row through).

#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

struct WalletTransaction {
  double amount = 0, amountAfterCharges = 0, balance = 0;
  std::string status;
  bool winnings = false;
  std::string _id, operation, accountNumber, bettingCompanyId, reason, reference, updatedAt, createdAt;
  MatchData match;
  bool hasMatch = false;
  std::string walletType;
  template <typename V> void Visit(V& v) {
    v("amount", amount); v("amountAfterCharges", amountAfterCharges); v("balance", balance); v("status", status);
    v("winnings", winnings); v("_id", _id); v("operation", operation); v("accountNumber", accountNumber);
    v("bettingCompanyId", bettingCompanyId); v("reason", reason); v("reference", reference);
    v("updatedAt", updatedAt); v("createdAt", createdAt); v("match", match); v("walletType", walletType);
  }
};

struct TransactionFilter {
  struct Filter {
    std::string nameKey, filterValue;
  };
  std::vector<Filter> filters{{"Ui.AllTransactions", "All"}, {"Ui.Wallet", "wallet"}, {"Ui.CoinWallet", "coinWallet"}};
  // The filters' names in the current language.
  std::vector<std::string> GetFilterNames() const;
  // The rows the filter lets through, in the server's order.
  static std::vector<WalletTransaction> Apply(const std::string& filter, const std::vector<WalletTransaction>& all);
};

// The texts of a row for a transaction.
struct TransactionTexts {
  std::string amount, balance, status, operation, reference, initiated, winLose, reason, score, winner, opponent,
      matchStatus, type;
};
TransactionTexts DescribeTransaction(const WalletTransaction& t, const std::string& localPlayerId);

class TransactionView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> amount, balance, status, operation, reference, initiated, winLose, reason, score, winner,
      opponent, matchStatus, type;
  void Assign(const WalletTransaction& transaction);
  // This view's texts in `copy`, a copy of the template `templ` that holds `from`.
  void TakeTextsOf(const TransactionView& from, const engine::GameObject& templ);
};
