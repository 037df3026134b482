#include "client/services/ui_ids.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 32> kPages = {
    "MainMenu",       "ForgotPasswordMenu", "PlayerProfile",       "FriendsMenu",   "FormationSelection",
    "LoginMenu",      "Leaderboard",        "Game",                "WinLossScreen", "LeagueMenu",
    "RegistrationMenu", "MatchMaking",      "OneOnOneMenu",        "FailedToRejoin", "SearchPlayer",
    "PWFMenu",        "PlayerOnline",       "LiveRoom",            "ZoneMainMenu",  "UploadData",
    "Shop",           "Downloading",        "PWFLeagueTable",      "PrizeMenu",     "QuickPWFLeagueTable",
    "StreamMenu",     "VerificationPage",   "LeaderboardPWFMenu", "LeaderboardHeader",
    "TournamentList",   "TournamentHub",     "LeagueLobby"};

constexpr std::array<std::string_view, 30> kWidgets = {
    "VsAIMenu",          "SettingsMenu",  "Confirmation",  "LoadingOverlay",   "Tutorial",
    "ConfirmExitGame",   "NoInternetPopUp", "ReconnectingPopUp", "GoalAnimation", "Formation",
    "Foul",              "MatchStartCountdown", "Notification", "Information",   "Wallet",
    "OtherPlayerMenu",   "ChatMenu",      "Email",         "RetryWidget",      "RefereeWidget",
    "WarningPopup",      "VoiceWidget",   "WatcherWidget", "SlowNetworkWidget", "WaitingWidget",
    "RulesWidget",       "DownloadWidget", "ComentatorWidget", "WinLossOffline", "VideoCall"};

template <size_t N>
std::string Lookup(const std::array<std::string_view, N>& names, int value) {
  if (value == -1) return "None";
  if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
  return std::to_string(value);
}

}  // namespace

std::string NameOf(Page_ID id) { return Lookup(kPages, static_cast<int>(id)); }
std::string NameOf(Widget_ID id) { return Lookup(kWidgets, static_cast<int>(id)); }
