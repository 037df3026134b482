#pragma once
// The leaderboard's header page: a row of statistic toggles over a header that shows
// either the general leaderboard look or one statistic's title. It asks the server
// for nothing and holds no rows.

#include <array>
#include <string>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

enum class LeaderboardMode { Leaderboard = 0, GoalsScored, GoalsConceded, WinStreak, AvgPPM, CleanSheets, MyLeagueStats };

// Handed to the page when it is shown; only the mode changes the header.
struct LeaderBoardDataSettings {
  LeaderboardMode BoardMode = LeaderboardMode::Leaderboard;
  bool DisplayPrizePool = false;
  float PrizePoolAmount = 0;
};

// Handed to the leaderboard when the statistics go back to it: it shows again the
// statistic it showed, not its first tab.
struct BackFromStatistics {};

class LeaderboardPage : public Page {
 public:
  engine::Ref<engine::ui::Button> __backButton, __infoButton;
  engine::Ref<engine::ui::Image> __leaderboardHeader;
  std::string __defaultLeaderboardHeaderSprite, __alternateLeaderboardHeaderSprite;
  engine::Ref<engine::GameObject> __defaultLabelGroup;
  engine::Ref<engine::ui::Text> __alternateTextLabel;
  engine::Ref<engine::ui::Toggle> __leaderboardToggle, __goalsScoredToggle, __goalsConcededToggle, __winStreakToggle,
      __avgPPMToggle, __cleanSheetsToggle, __myLeagueStatsToggle;

  // The title of a statistic's header; empty for the general look and unknown modes.
  static std::string TitleOf(LeaderboardMode mode);

  void UpdateLeaderboardMode(LeaderboardMode mode);
  void UpdateLeaderboardState(const LeaderBoardDataSettings& data) { UpdateLeaderboardMode(data.BoardMode); }
  void OnToggle(bool on, const StateData& state) override;
  // The statistics are opened from the leaderboard: Back returns to it.
  bool StepBack() override;

 protected:
  void OnAwake() override;
};
