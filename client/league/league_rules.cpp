#include "client/league/league_rules.h"

#include <cctype>

namespace league {

Decision Decide(int remaining, int freeBets, int gamesPlayed, int maxAllowed) {
  const bool ticket = remaining > 0 || freeBets > 0;
  if (gamesPlayed == maxAllowed) return Decision::EndMission;
  if (gamesPlayed > maxAllowed) return Decision::Unavailable;
  return ticket ? Decision::Available : Decision::Exhausted;
}

HistoryLists History(const std::vector<HistoryEntry>& page, const std::string& localId) {
  HistoryLists out;
  int valid = 0, invalid = 0;
  for (const HistoryEntry& e : page) {
    std::string status = e.matchStatus;
    for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool isInvalid = status == "invalid";
    const std::string outcome = e.winnerName == localId ? "WIN" : e.matchStatus == "finished" ? "LOSE" : e.matchStatus;
    const int n = isInvalid ? ++invalid : ++valid;
    const std::string line = std::to_string(n) + " | " + e.playerOneUserName + " VS " + e.playerTwoUserName + "  " +
                             e.playerOneGoal + ":" + e.playerTwoGoal + " (" + outcome + ")\n";
    (isInvalid ? out.invalid : out.valid) += line;
  }
  return out;
}

bool HasNextPage(int limit, int page, int count) {
  return static_cast<long long>(limit) * page < count;
}

std::string PanelHeader(std::string localized, int remaining, int freeBets, int gamesPlayed, int maxAllowed) {
  auto replace = [&localized](std::string_view mark, const std::string& with) {
    for (size_t at = localized.find(mark); at != std::string::npos; at = localized.find(mark, at + with.size()))
      localized.replace(at, mark.size(), with);
  };
  replace("#1", std::to_string(remaining) + "+" + std::to_string(freeBets));
  replace("#2", remaining > 0 ? "s" : "");
  replace("#3", std::to_string(gamesPlayed) + "/" + std::to_string(maxAllowed));
  return localized;
}

std::string MatchesLine(int played, int maxChallenge) {
  if (maxChallenge <= 0) return std::to_string(played) + "matches";
  if (played >= maxChallenge) return "Exhausted all the games";
  return std::to_string(played) + "/" + std::to_string(maxChallenge) + "matches";
}

SignUp SignUpButton(bool requiresVerified, const std::string& verification, int registered, int seats) {
  const bool canSignUp = !requiresVerified || verification == "verified" || verification == "pending";
  if (!canSignUp) return {"Verify Account", true};
  if (seats > 0 && registered >= seats) return {"Full", false};
  return {"Sign Up", true};
}

std::optional<std::string> ShortDateTime(const std::string& text) {
  // Digits where the form has them, at the positions it has them: anything else is no date.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return text.substr(0, 10) + " " + text.substr(11, 5);
}

std::optional<int> MinutesOf(const std::string& hhmm) {
  // Exactly two digits, a colon, two digits: a shorter or longer text is refused, never read past its end.
  if (hhmm.size() != 5 || hhmm[2] != ':') return std::nullopt;
  for (size_t i : {0u, 1u, 3u, 4u})
    if (!std::isdigit(static_cast<unsigned char>(hhmm[i]))) return std::nullopt;
  const int h = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
  const int m = (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

std::optional<bool> InDailyWindow(const std::string& open, const std::string& close, int nowMinutes) {
  const auto from = MinutesOf(open), to = MinutesOf(close);
  if (!from || !to) return std::nullopt;
  if (*from <= *to) return nowMinutes >= *from && nowMinutes < *to;
  return nowMinutes >= *from || nowMinutes < *to;  // across midnight
}

std::string CountDown(int seconds) {
  if (seconds < 0) seconds = 0;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

std::optional<long long> Reminders::Schedule(const std::string& id, long long atSeconds, long long nowSeconds) {
  if (!done_.insert(id).second) return std::nullopt;
  return atSeconds <= nowSeconds ? nowSeconds + 10 : atSeconds;
}

}  // namespace league
