#pragma once
// The league menu: the round-based leagues the game server runs, one row each with
// its fee, dates and the player's standing in it. The availability answer decides
// the row's action (play, buy a ticket, or none when every game is played); a
// ticket counts as bought only when the server's answer says so.

#include <string>
#include <vector>

#include "client/league/league_rules.h"
#include "client/services/page.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

// One league as GET /league lists it (the fields the menu reads).
struct LeagueRecord {
  std::string _id, gameName, gameCurrency, startDate, endDate, status, betType, gamePlay, walletType;
  int entryFee = 0, numberOfGoalsToWin = 0;
  // A friends league's sign-up: its window, its seats, whether it asks for a verified account.
  std::string RegistrationStartDate, RegistrationEndDate;
  // Its daily window ("HH:MM", UTC; none when both are empty).
  std::string pwfStartPlayableTime, pwfEndPlayableTime;
  int TotalRegisteredPlayers = 0, MaxAllowedPlayer = 0;
  bool verified = false, isBetAlreadyPurchased = false;
  template <typename V>
  void Visit(V& v) {
    v("_id", _id); v("gameName", gameName); v("gameCurrency", gameCurrency); v("startDate", startDate);
    v("endDate", endDate); v("status", status); v("betType", betType); v("entryFee", entryFee); v("numberOfGoalsToWin", numberOfGoalsToWin);
    v("gamePlay", gamePlay); v("walletType", walletType);
    v("RegistrationStartDate", RegistrationStartDate); v("RegistrationEndDate", RegistrationEndDate);
    v("TotalRegisteredPlayers", TotalRegisteredPlayers); v("MaxAllowedPlayer", MaxAllowedPlayer);
    v("pwfStartPlayableTime", pwfStartPlayableTime); v("pwfEndPlayableTime", pwfEndPlayableTime);
    v("verified", verified); v("isBetAlreadyPurchased", isBetAlreadyPurchased);
  }
};

class LeagueRow : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> nameText, feeText, dateText, standingText, actionLabel, timerText;
  engine::Ref<engine::ui::Button> actionButton;
  std::string id, name, status, endDate, startDate, fee, gamePlay, walletType;
  int goals = 3;
  int entryFee = 0;
  league::Decision decision = league::Decision::Unavailable;
  bool answered = false;
  // A friends league's sign-up.
  bool signedUp = false, verifiedOnly = false;
  int registered = 0, seats = 0;
  std::string signUpKey;  // the sign-up button's label: also what it does
  bool signUpUsable = false;
  std::optional<long long> signUpFrom, signUpTo;  // seconds since 1970
  // When a member's games are played, and what the card waits for on the clock.
  league::PlayTimes playTimes;
  enum class Clocked { None, SignUp, Play } clocked = Clocked::None;
  bool playable = false;  // the server said so at the end of the wait
  bool asking = false;
};

class LeagueMenuPage : public Page {
 public:
  engine::Ref<engine::GameObject> _container;
  engine::Ref<engine::ui::Text> emptyText;
  std::string rowTemplate = "LeagueRow";
  // The play-with-friends leagues (tables of bet type "pwfLeague") instead of the round-based ones.
  bool friendsLeagues = false;

  void OnToggle(bool on, const StateData& state) override;
  void Update() override;
  const std::vector<engine::Ref<LeagueRow>>& Rows() const { return rows_; }

 private:
  void RequestData();
  void Fill(const std::vector<LeagueRecord>& cards);
  void CheckAvailability(LeagueRow& row);
  void Apply(LeagueRow& row, const MatchInfo& info);
  void OnAction(LeagueRow& row);
  void Purchase(LeagueRow& row);
  void Play(LeagueRow& row);
  void SignUp(LeagueRow& row);
  void OpenLobby(LeagueRow& row);
  // The cards that follow the clock: a sign-up before or after its window, a member's
  // wait for the league's games (the time service's UTC, run on by the frames between
  // its answers; nothing until its first answer).
  std::optional<long long> ClockNow();
  void FollowClock(LeagueRow& row, long long now);
  void AskPlayable(LeagueRow& row);
  DateTime clockSeen_;
  double sinceClock_ = 0;
  long long clockOffset_ = 0;  // the server's clock less this one, from its last answer
  std::vector<engine::Ref<LeagueRow>> rows_;
};

void RegisterLeagueUi();
