/*
 * Switches one header between the general leaderboard look and the title of a single statistic. A
 * toggle turned on by the player and the settings passed to OnToggle both end in
 * UpdateLeaderboardMode, which changes the sprite, the title and the label group together.
 * OnToggle then sets the toggles without notifying, so matching them to the mode does not run the
 * update again.
 */
#include "client/menu_pages/leaderboard_page.h"

#include <utility>

#include "client/menu_pages/page_parts.h"

using namespace page_parts;

std::string LeaderboardPage::TitleOf(LeaderboardMode mode) {
  switch (mode) {
    case LeaderboardMode::GoalsScored: return "Goals Scored";
    case LeaderboardMode::GoalsConceded: return "Goals Conceded";
    case LeaderboardMode::WinStreak: return "Win Streak";
    case LeaderboardMode::AvgPPM: return "Average Points Per Match";
    case LeaderboardMode::CleanSheets: return "Clean Sheets";
    case LeaderboardMode::MyLeagueStats: return "My League Stats";
    // Leaves the switch for the empty return below, which also serves values outside the enum.
    case LeaderboardMode::Leaderboard: break;
  }
  return {};
}

void LeaderboardPage::OnAwake() {
  engine::Ref<LeaderboardPage> self(this);
  Bind(__backButton, [self] { if (self) self->StepBack(); });
  Bind(__infoButton, [] {});
  const std::pair<engine::Ref<engine::ui::Toggle>*, LeaderboardMode> toggles[] = {
      {&__leaderboardToggle, LeaderboardMode::Leaderboard},     {&__goalsScoredToggle, LeaderboardMode::GoalsScored},
      {&__goalsConcededToggle, LeaderboardMode::GoalsConceded}, {&__winStreakToggle, LeaderboardMode::WinStreak},
      {&__avgPPMToggle, LeaderboardMode::AvgPPM},               {&__cleanSheetsToggle, LeaderboardMode::CleanSheets},
      {&__myLeagueStatsToggle, LeaderboardMode::MyLeagueStats}};
  for (const auto& entry : toggles) {
    // Copied into a local because the listener outlives the toggles array.
    const LeaderboardMode mode = entry.second;
    if (*entry.first)
      (*entry.first)->onValueChanged.AddListener([self, mode](bool on) {
        // The toggle being switched off reports a change too; only the one switched on may set the
        // header.
        if (on && self) self->UpdateLeaderboardMode(mode);
      });
  }
}

bool LeaderboardPage::StepBack() {
  // The tag tells the leaderboard to keep its current statistic; without it, its OnToggle would go
  // back to the overall list.
  GoToPage(Page_ID::Leaderboard, BackFromStatistics{});
  return true;
}

void LeaderboardPage::UpdateLeaderboardMode(LeaderboardMode mode) {
  const int value = static_cast<int>(mode);
  // The mode can come from a cast of another enum's number, so values outside 0 to MyLeagueStats
  // are ignored and the header keeps its look.
  if (value < 0 || value > static_cast<int>(LeaderboardMode::MyLeagueStats)) return;
  const bool general = mode == LeaderboardMode::Leaderboard;
  if (__leaderboardHeader)
    __leaderboardHeader->sprite = general ? __defaultLeaderboardHeaderSprite : __alternateLeaderboardHeaderSprite;
  if (__alternateTextLabel) {
    __alternateTextLabel->Owner().SetActive(!general);
    if (!general) __alternateTextLabel->SetText(TitleOf(mode));
  }
  Show(__defaultLabelGroup, general);
}

void LeaderboardPage::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  const auto* settings = std::any_cast<LeaderBoardDataSettings>(&state);
  if (!settings) return;  // the header stays as it was
  UpdateLeaderboardState(*settings);
  // The row of toggles shows the mode it was opened on.
  const engine::Ref<engine::ui::Toggle>* toggles[] = {&__leaderboardToggle, &__goalsScoredToggle, &__goalsConcededToggle,
                                                      &__winStreakToggle,   &__avgPPMToggle,      &__cleanSheetsToggle,
                                                      &__myLeagueStatsToggle};
  // The index in toggles is compared with the enum's number, so the array must keep the enum's
  // order: WinStreak is 3 and turns on toggles[3], while the other six go off.
  const int mode = static_cast<int>(settings->BoardMode);
  for (int i = 0; i < 7; ++i)
    if (*toggles[i]) (*toggles[i])->SetIsOnWithoutNotify(i == mode);
}
