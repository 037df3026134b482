#pragma once
// The fixed ids under which screens register with the page and widget manager.

#include <optional>
#include <string>
#include <string_view>

enum class Page_ID : int {
  None = -1,
  MainMenu = 0,
  ForgotPasswordMenu = 1,
  PlayerProfile = 2,
  FriendsMenu = 3,
  FormationSelection = 4,
  LoginMenu = 5,
  Leaderboard = 6,
  Game = 7,
  WinLossScreen = 8,
  LeagueMenu = 9,
  RegistrationMenu = 10,
  MatchMaking = 11,
  OneOnOneMenu = 12,
  FailedToRejoin = 13,
  SearchPlayer = 14,
  PWFMenu = 15,
  PlayerOnline = 16,
  LiveRoom = 17,
  ZoneMainMenu = 18,
  UploadData = 19,
  Shop = 20,
  Downloading = 21,
  PWFLeagueTable = 22,
  PrizeMenu = 23,
  QuickPWFLeagueTable = 24,
  StreamMenu = 25,
  VerificationPage = 26,
  LeaderboardPWFMenu = 27,
  LeaderboardHeader = 28,  // the statistics header page, reached from the leaderboard
  TournamentList = 29,     // the tournaments of a zone, in the tournament scene
  TournamentHub = 30,      // one tournament: registration, its phase, the match to play
  LeagueLobby = 31,        // one play-with-friends league, in the league scene
  PlayerLobby = 32,        // the players' lobby: everyone in its shared room
};
inline constexpr Page_ID kLastPageId = Page_ID::PlayerLobby;

enum class Widget_ID : int {
  None = -1,
  VsAIMenu = 0,
  SettingsMenu = 1,
  Confirmation = 2,
  LoadingOverlay = 3,
  Tutorial = 4,
  ConfirmExitGame = 5,
  NoInternetPopUp = 6,
  ReconnectingPopUp = 7,
  GoalAnimation = 8,
  Formation = 9,
  Foul = 10,
  MatchStartCountdown = 11,
  Notification = 12,
  Information = 13,
  Wallet = 14,
  OtherPlayerMenu = 15,
  ChatMenu = 16,
  Email = 17,
  RetryWidget = 18,
  RefereeWidget = 19,
  WarningPopup = 20,
  VoiceWidget = 21,
  WatcherWidget = 22,
  SlowNetworkWidget = 23,
  WaitingWidget = 24,
  RulesWidget = 25,
  DownloadWidget = 26,
  ComentatorWidget = 27,  // the commentator's panel of a watched match
  WinLossOffline = 28,    // the result of a match two people played on one phone
  VideoCall = 29,         // a one-to-one video call with another player
};
inline constexpr Widget_ID kLastWidgetId = Widget_ID::VideoCall;

// The id's name ("MainMenu"), or its number for a value outside the table.
std::string NameOf(Page_ID id);
std::string NameOf(Widget_ID id);

// The id of a name ("None" included); nothing for a name no id has.
std::optional<Page_ID> PageIdNamed(std::string_view name);
std::optional<Widget_ID> WidgetIdNamed(std::string_view name);
