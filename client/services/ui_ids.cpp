/*
 * Translates page and widget ids to their names and back through two tables indexed by the id's
 * number. NameOf reads a slot directly, while PageIdNamed and WidgetIdNamed search the table for
 * the text. None sits outside both tables and is handled apart.
 */
#include "client/services/ui_ids.h"

#include <array>
#include <string_view>

namespace {

// The position is the id: "MainMenu" stands in slot 0 and "PlayerLobby" in slot 32, so the names
// must follow the order of Page_ID. The size comes from kLastPageId: a name too many does not
// compile, but one too few leaves an empty slot at the end.
constexpr std::array<std::string_view, static_cast<size_t>(kLastPageId) + 1> kPages = {
    "MainMenu",       "ForgotPasswordMenu", "PlayerProfile",       "FriendsMenu",   "FormationSelection",
    "LoginMenu",      "Leaderboard",        "Game",                "WinLossScreen", "LeagueMenu",
    "RegistrationMenu", "MatchMaking",      "OneOnOneMenu",        "FailedToRejoin", "SearchPlayer",
    "PWFMenu",        "PlayerOnline",       "LiveRoom",            "ZoneMainMenu",  "UploadData",
    "Shop",           "Downloading",        "PWFLeagueTable",      "PrizeMenu",     "QuickPWFLeagueTable",
    "StreamMenu",     "VerificationPage",   "LeaderboardPWFMenu", "LeaderboardHeader",
    "TournamentList",   "TournamentHub",     "LeagueLobby",       "PlayerLobby"};

// The same rule holds for Widget_ID, with slots 0 to 29 ending at "VideoCall".
constexpr std::array<std::string_view, static_cast<size_t>(kLastWidgetId) + 1> kWidgets = {
    "VsAIMenu",          "SettingsMenu",  "Confirmation",  "LoadingOverlay",   "Tutorial",
    "ConfirmExitGame",   "NoInternetPopUp", "ReconnectingPopUp", "GoalAnimation", "Formation",
    "Foul",              "MatchStartCountdown", "Notification", "Information",   "Wallet",
    "OtherPlayerMenu",   "ChatMenu",      "Email",         "RetryWidget",      "RefereeWidget",
    "WarningPopup",      "VoiceWidget",   "WatcherWidget", "SlowNetworkWidget", "WaitingWidget",
    "RulesWidget",       "DownloadWidget", "ComentatorWidget", "WinLossOffline", "VideoCall"};

template <size_t N>
std::string Lookup(const std::array<std::string_view, N>& names, int value) {
  if (value == -1) return "None";
  // The sign is tested before the cast, since a negative int would turn into a huge size_t. A
  // value outside the table comes back as digits: page 33 gives "33".
  if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
  return std::to_string(value);
}

// Every id from None to the last has its name: a name missing from a table cannot be
// named in a layout or a tour, and a table longer than the ids names none.
template <class Id, size_t N>
std::optional<Id> Named(const std::array<std::string_view, N>& names, std::string_view name) {
  if (name == "None") return static_cast<Id>(-1);
  // The match is exact, case and spaces included.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Id>(i);
  return std::nullopt;
}

}  // namespace

std::optional<Page_ID> PageIdNamed(std::string_view name) { return Named<Page_ID>(kPages, name); }
std::optional<Widget_ID> WidgetIdNamed(std::string_view name) { return Named<Widget_ID>(kWidgets, name); }

std::string NameOf(Page_ID id) { return Lookup(kPages, static_cast<int>(id)); }
std::string NameOf(Widget_ID id) { return Lookup(kWidgets, static_cast<int>(id)); }
