#pragma once
// The active match panel: the hub's status as this game's backend lets the phone tell it
// (from the tournament, the player's match and the clock), what the play button and its
// line say for each status, and what the panel shows once the player has joined.

#include <cstdint>
#include <string>

#include "platform/tournaments/tournament_records.h"

namespace tournament_rules {

enum class HubStatus : int {
  RegistrationClosed = 0, RegistrationOpening = 1, RegistrationOpened = 2, RegistrationClosing = 3, WaitingForTournamentStart = 4,
  Starting = 5, Started = 6, ResolvingPartiallyFilledMatch = 7, ClosingOverdueMatch = 8, MatchInProgress = 9, KickedOutByAdmin = 10,
  WaitingForUserReadyConfirmation = 11, WaitingForNextPhase = 12, WaitingForTournamentToFinish = 13, Finishing = 14, Finished = 15,
};
// Registration "opening" and "closing" are its last minute before it opens or closes.
inline constexpr std::int64_t kRegistrationEdgeSeconds = 60;
HubStatus HubStatusOf(const tournaments::Tournament& t, std::int64_t now);

// Signed up (confirmed) with a party of the tournament's size.
bool PartyComplete(const tournaments::Tournament& t);

struct PlayButton {
  bool shown = false, clickable = false;
  std::string status;
};
PlayButton PlayButtonFor(HubStatus status, bool partyComplete);

// The play button and its line for the tournament as it stands: the table's, except that a
// finished or cancelled tournament's line says so (the table leaves it empty).
PlayButton ActiveMatchFor(const tournaments::Tournament& t, std::int64_t now);

// The panel's line once the player has joined, for the statuses where the match itself
// has nothing to say yet ("" where the match's own state speaks); `leader` for a party's captain.
std::string JoinedLoadingText(HubStatus status, bool leader);
// The match is no longer there to follow: the joined panel closes.
bool JoinedPanelCloses(HubStatus status);

// The joined match as its hub stands: the backend's word on who is at the match's hub.
enum class MatchHubStatus : int {
  ConnectingToNetwork, StartingMatch, WaitingForTeammates, WaitingForMatchToFill, WaitingForStart, MatchFinished, PartyNotReadyInTime,
};
struct MatchHubState {
  bool backendReached = false, sessionInProgress = false;
  std::int64_t me = 0;
  int partySize = 1, teamsPerMatch = 2;
};
MatchHubStatus MatchHubStatusOf(const tournaments::Match& m, const MatchHubState& s, std::int64_t now);

// The joined panel's line for the match's hub: `text` holds "{0}" for the time left to
// `countdownTo` when that is set; `warning` is empty when there is none.
struct MatchPanelLine {
  std::string text;
  std::int64_t countdownTo = 0;
  std::string warning;
};
MatchPanelLine MatchPanelFor(MatchHubStatus status, const tournaments::Match& m, const MatchHubState& s);

}  // namespace tournament_rules
