#pragma once
// Fetches the result of the last played match from the game server and shows what
// the server settled: the result page for a finished match, "Match is canceled" for
// a void one, "Match is active" for one still under way. It serves a client that
// comes back to a match that may have ended without it (a failed rejoin), and the
// end of a match at disconnect time, whose result only the server knows.

#include <functional>
#include <string>

#include "client/api/api_records.h"
#include "client/match_play/win_loss_data.h"
#include "platform/engine/component.h"

// How the server's record of a match reads to the client.
enum class SettledStatus { Active, Invalid, Finished };
SettledStatus SettledStatusOf(const APIResponse::RecentMatch& match);

// "Match is over" for a watcher; else the winner's and the loser's line.
std::string WinLossMessage(bool winner, bool spectating);
// The result page's data from the server's record: its goals, names and prizes.
WinLossPageData PageFromSettledMatch(const APIResponse::RecentMatch& match, const std::string& localPlayerId,
                                     bool spectating, bool passAndPlay);

class GameResultController : public engine::Component {
 public:
  // Told whether the server answered (true) or the request failed (false).
  std::function<void(bool)> OnCompleteGetMatchResult;
  // While the server still settles the match ("active"), it is asked again this often
  // (seconds of game time), at most `_settleTries` times; 0 tries: "active" is shown at once.
  float _retryInterval = 3;
  int _settleTries = 0;

  void GetLastPlayedMatchDetails();
  void GetLastPlayedMatchDetails(const std::string& matchID, const std::string& tableId);
  void On_GetLastPlayedMatchDetails(const APIResponse::RecentMatch& answer);
  void OnFailedGetData(const std::string& reason);
  void OnGetMatchDetailClick();
  int Asked() const { return asked_; }

 protected:
  void Update() override;

 private:
  std::string matchId_, tableId_;
  double askAgainIn_ = -1;
  int asked_ = 0;
  int settleLeft_ = 0;
};
