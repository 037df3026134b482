#pragma once
// The leaderboard page: the standings of one game of the server, asked for by a
// request raised anywhere in the client (cards, the main menu, the zone screen).
// Without a game id the player picks an organizer and a game; the statistic in view
// sets the sort key; the country toggles narrow the answer; the page refreshes on
// a timer with at most one request in flight. The answer becomes one list per
// statistic with the player's own row marked and pinned.

#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/api/wire_enums.h"
#include "client/menu_pages/card_data.h"
#include "client/services/client_context.h"
#include "client/services/page.h"
#include "client/services/tab_manager.h"
#include "client/services/vkr_prize_pool_updater.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

class Lumora_LeaderBoardPlayer;

class Lumora_LeaderBoard : public Page {
 public:
  enum class Filter { all = 0, score = 1, conceded = 2, winStreak = 3, cleanSheets = 4, avgPointsPerMinute = 5, userRounds = 6 };
  static std::string SortBy(Filter filter);

  struct RequestData {
    std::string name;
    std::string m_GameIDFilter;
    MatchType matchTypeBoard = MatchType::none;
    std::string betType;
    Filter filter = Filter::all;
    std::vector<std::string> countries;
    bool showTab = false;
    std::vector<std::string> groupList;

    RequestData() = default;
    RequestData(MatchType type, std::string gameName, std::string bet, Filter f, std::string gameId)
        : name(std::move(gameName)), m_GameIDFilter(std::move(gameId)), matchTypeBoard(type), betType(std::move(bet)),
          filter(f) {}
  };

  struct Event {
    static engine::Event<const RequestData&>& OnEvent();
    static void Trigger(const RequestData& request) { OnEvent().Invoke(request); }
  };

  static constexpr const char* kZeroData[2] = {"No games have been completed in this mode yet!",
                                               "You have not competed in this mode yet!"};

  float LeaderboardRefreshRate = 15;
  bool canSendLBRequest = true;
  RequestData requestFilter;
  std::string sortBy;

  engine::Ref<engine::GameObject> _loadingObject, tabPanel, _countryPanel, m_ZeroOrNullDataOb, m_UserStats;
  // A small spinner in the header while a rows request is out: the rows in view stay
  // readable and are replaced when the answer comes.
  engine::Ref<engine::GameObject> _refreshSpinner;
  std::vector<engine::Ref<engine::GameObject>> groupFilters;
  engine::Ref<engine::ui::Dropdown> organizerDropdown, gameDropdown;
  std::string _leaderboardCountryItem = "CountryToggle";
  std::vector<engine::Ref<engine::ui::Toggle>> countryToggles;
  engine::Ref<engine::ui::Button> overallBtn, goalScoredBtn, goalConcededBtn, WinstreakBtn, cleanSheetBtn,
      m_AvgPPMButton, m_UserStatsBtn, _backButton;
  // Opens the statistics header page on the statistic in view.
  engine::Ref<engine::ui::Button> _statsButton;
  // The statistic buttons as tabs (their ids are the filters); the prize pool of the game in view.
  engine::Ref<TabManager> statTabs;
  engine::Ref<VKR_PrizePoolUpdater> prizePool;
  engine::Ref<engine::ui::Text> mLeaderBoardName, defaultLable;
  // The rows' parent of the list in view, the row template and the pinned row.
  engine::Ref<engine::GameObject> LeaderBoardPointParentObject, highlightPrefab;
  std::string AllStatPrefab = "LeaderboardRow";
  std::vector<LeaderboardData> _leaderboardData;

  void OnRequestFilter(const RequestData& request);
  void ShowWithType(MatchType type);
  void OnGetCards(std::vector<CardData> cards);
  void OnFailedCondition(const std::string& message);
  void SetOrganizerItem(const std::vector<CardData>& cards);
  void SetDropdownItem(const std::vector<CardData>& cards);
  void SetFilter(const std::string& gameID, bool updateData);
  void LoadLeaderBoard(Filter filter);
  void LoadData(Filter filter);
  void RefreshLeaderboardData();
  void CancelLeaderBoardRefresh();
  void SetGroupFilter();
  void SetCountryRadio();
  void UpdateCountryFilter();
  void OnGetLeaderboardRequest(const std::vector<LeaderboardData>& list);
  void OnNoDataOrFailed(const std::string& reason);
  void GetData(const std::vector<LeaderboardData>& list);
  void AssignZeroOrNullData();
  void ClearContainer();
  // The rows of the list in view, in order.
  std::vector<Lumora_LeaderBoardPlayer*> Rows() const;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void OnDestroy() override;
  void Update() override;

 private:
  // Marks the filter's tab as the one in view, without loading anything.
  void ShowTab(Filter filter);
  void SetLeaderboardData(Lumora_LeaderBoardPlayer& row, const LeaderboardData& entry, int rank, bool highlight);
  engine::ListenerId eventListener_ = 0, menuListener_ = 0;
  double nextRefresh_ = -1;  // seconds of game time; below 0: no repetition
  double clock_ = 0;
  int requestGeneration_ = 0;
};

// One row of a leaderboard list.
class Lumora_LeaderBoardPlayer : public engine::Component {
 public:
  std::string PlayerName, MatchWin, MatchLose, GoalBy, GoalAgainst, GoalDifference, Cleansheet,
      AveragePointsPerMinute, Points, WinLead;
  int TotalMatch = 0, Rank = 0, Round = 0, Leg = 0;
  float Prize = 0;
  struct State {
    std::string Currency = "USD";
  };
  static inline std::string& Currency = ClientContext::Part<State>().Currency;

  engine::Ref<engine::ui::Text> Name, allmatches, matchwin, matchlose, goalfor, goalagainst, goaldiff, points, rank,
      prizeFor, avgPPMText, leagueRoundText, statValue;

  void Init(bool mainLB, bool isLeague, Lumora_LeaderBoard::Filter filter);
  void SetHighlightName();
};
