#pragma once
// The player's tournament record of the backend's current season: tournaments played
// and won, games played and the prizes won. Opened from the tournament list; each
// opening loads the record again.

#include <string>

#include "client/tournament/group_list.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/tournaments/tournament_records.h"

class TournamentWinningsRow : public GroupListRow<tournaments::SeasonPrize> {
 public:
  engine::Ref<engine::ui::Text> itemTitle, itemId, itemAmount;

 protected:
  void OnInitializeItem(const tournaments::SeasonPrize& item) override;
};

class SeasonStatsPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, statTournamentsPlayed, statTournamentsWon, statGameSessionPlayed, status;
  engine::Ref<engine::GameObject> statsContainer, loadingIndicator, seasonWinningsList;

  void Open();
  void Close();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void BindData(const tournaments::SeasonProfile& profile);
  int load_ = 0;
  GroupList<tournaments::SeasonPrize, TournamentWinningsRow> winnings_;
};
