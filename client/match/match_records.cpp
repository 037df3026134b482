/*
 * Builds the match data, looks up values and players in it, and turns a match into text for
 * logging. The player lookups read the match request when there is one and otherwise find nobody;
 * two of them compare names with the local player id from the settings. Setting the match id also
 * has the game manager store the match.
 */
#include "client/match/match_records.h"

#include <charconv>

#include "client/match/game_manager.h"
#include "client/services/player_settings.h"

// The rematch flag is accepted but not kept. Omitted data becomes an empty list, so such a record
// writes "data" as [], whereas a default-constructed one writes null.
GameData::GameData(std::string gameID_, std::string amount_, MatchType matchType_,
                   GameplayConfig gameConfig_, bool /*rematch*/, std::string stadium_,
                   int maxChallenge_, MatchInfo matchRecord_,
                   std::optional<std::vector<RequestData>> data_)
    : gameID(std::move(gameID_)),
      amount(std::move(amount_)),
      matchType(matchType_),
      gameConfig(std::move(gameConfig_)),
      stadium(std::move(stadium_)),
      maxChallenge(maxChallenge_),
      data(data_ ? std::move(data_) : std::vector<RequestData>{}),
      matchRecord(matchRecord_) {}

std::string GameData::GetData(std::string_view key) const {
  if (data)
    for (const auto& entry : *data)
      if (entry.key == key) return entry.value;
  return {};
}

// A missing key leaves `result` untouched, but a first match that is not a whole number sets it to
// 0. Later duplicates are not tried.
bool GameData::GetData(std::string_view key, long long& result) const {
  if (!data) return false;
  for (const auto& entry : *data) {
    if (entry.key != key) continue;
    const char* end = entry.value.data() + entry.value.size();
    auto [ptr, ec] = std::from_chars(entry.value.data(), end, result);
    // The whole text must be used up: "12x" parses as 12 but stops before the end, so it is
    // refused.
    if (ec == std::errc() && ptr == end) return true;
    result = 0;
    return false;
  }
  return false;
}

void RecetMatch::SetMatchID(std::string matchID) {
  matchId = std::move(matchID);
  GameManager::Instance()->SetPlayMatch();
}

// The pointer refers into matchRequest's player list, so replacing the request makes it invalid.
const PlayerMatchData* RecetMatch::LocalPlayer() const {
  if (!matchRequest) return nullptr;
  std::string local = PlayerSettings::LocalPlayerID();
  for (const auto& p : matchRequest->players)
    if (p.userName == local) return &p;
  return nullptr;
}

const PlayerMatchData* RecetMatch::OtherPlayer() const {
  std::string local = PlayerSettings::LocalPlayerID();
  for (const auto& p : GetPlayerMatchData())
    if (p.userName != local) return &p;
  return nullptr;
}

const std::vector<PlayerMatchData>& RecetMatch::GetPlayerMatchData() const {
  // A static empty list lets the function return a reference even without a request.
  static const std::vector<PlayerMatchData> kNone;
  return matchRequest ? matchRequest->players : kNone;
}

const PlayerMatchData* RecetMatch::GetPlayerDataByName(std::string_view name) const {
  for (const auto& p : GetPlayerMatchData())
    if (p.userName == name) return &p;
  return nullptr;
}

std::string RedactedMatchLog(const RecetMatch& match) {
  RecetMatch copy = match;
  // The room name of an agreed match is its secret, and the secret also keys payments.
  if (!copy.roomName.empty()) copy.roomName = "<redacted>";
  if (copy.matchRequest) {
    // An empty value stays empty, so the log still shows whether one was set.
    copy.matchRequest->secretID = copy.matchRequest->secretID.empty() ? "" : "<redacted>";
    copy.matchRequest->roomName = copy.matchRequest->roomName.empty() ? "" : "<redacted>";
  }
  return WriteRecord(copy).ToString();
}
