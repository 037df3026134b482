#pragma once
// The player's profile (state PROFILE): the user name, whether the account is
// verified, and the statistics of one kind of match at a time, chosen with toggles.
// The statistics record's fields become labelled rows, one per field. Its e-mail
// panel proves an address with the code the server sends to it.

#include <string>
#include <utility>
#include <vector>

#include "client/api/wire_enums.h"
#include "client/services/page.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

// The statistics of one match type; the derived records list their own fields first.
struct BaseStat {
  int matchesWon = 0, winPercent = 0, goalFor = 0;
  template <typename V> void Visit(V& v) { v("matchesWon", matchesWon); v("winPercent", winPercent); v("goalFor", goalFor); }
};
struct LeagueStat : BaseStat {
  int totalNumberOfLeaguePrizesWon = 0, totalLeaguePrizeMoneyWon = 0;
  template <typename V> void Visit(V& v) {
    v("totalNumberOfLeaguePrizesWon", totalNumberOfLeaguePrizesWon);
    v("totalLeaguePrizeMoneyWon", totalLeaguePrizeMoneyWon);
    BaseStat::Visit(v);
  }
};
struct TournamenStat : BaseStat {
  int totalNumberOfTournamentPrizesWon = 0, totalTournamentPrizeMoneyWon = 0;
  template <typename V> void Visit(V& v) {
    v("totalNumberOfTournamentPrizesWon", totalNumberOfTournamentPrizesWon);
    v("totalTournamentPrizeMoneyWon", totalTournamentPrizeMoneyWon);
    BaseStat::Visit(v);
  }
};

// One line of the statistics list.
class PlayerProfileStatEntry : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _label, _value;
  void Populate(const std::string& name, const std::string& value);
};

class PlayerProfilePage : public Page {
 public:
  struct ToggleType {
    MatchType matchType;
    engine::Ref<engine::ui::Toggle> toggle;
  };
  struct Row {
    std::string key, label, value;
  };

  engine::Ref<engine::ui::Button> __backButton, btnVerify;
  engine::Ref<engine::ui::Text> __playerUsernameText;
  engine::Ref<engine::GameObject> __statEntriesParent, notVerifyLabel, verifyLabel;
  std::string statEntryTemplate = "StatRow";
  std::vector<ToggleType> toggleTypes;
  // The e-mail panel: the address and the code typed, what the server last said.
  engine::Ref<engine::GameObject> emailPanel;
  engine::Ref<engine::ui::Button> btnEmail, btnSendEmailCode, btnActivateEmail, btnCloseEmail;
  engine::Ref<engine::ui::InputField> emailField, emailCodeField;
  engine::Ref<engine::ui::Text> emailStatus;

  // The rows of a statistics record: the key "Page.PlayerProfile.<Name>" and the
  // label "Matches Won" for the field matchesWon.
  template <class Stat>
  static std::vector<Row> RowsOf(Stat& stat);
  static Row RowOf(const std::string& field, int value);

  void PopulateStats(MatchType matchType);
  void ShowRows(const std::vector<Row>& rows);
  void HandleBackButton();
  void ShowVerificationMenu();
  void ShowEmailPanel(bool on);
  void SendEmailCode();
  void ActivateEmail();

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  int request_ = 0;
};

template <class Stat>
std::vector<PlayerProfilePage::Row> PlayerProfilePage::RowsOf(Stat& stat) {
  std::vector<Row> rows;
  auto visit = [&rows](const char* name, int& value) { rows.push_back(RowOf(name, value)); };
  stat.Visit(visit);
  return rows;
}
