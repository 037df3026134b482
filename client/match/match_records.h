#pragma once
// The records that carry one match from the menus, through the room and the
// simulation, to the result. Their field names are their JSON keys, in
// declaration order (read and written with record_io).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/api/api_records.h"
#include "client/api/record_io.h"
#include "client/api/wire_enums.h"
#include "simulation/state/runtime_config.h"

// The base of the chat's match messages; here only how a match was agreed.
struct MatchContent {
  enum class ChallengeSource { None = 0, Private = 1, Public = 2, Other = 3, Random = 4 };
};
using ChallengeSource = MatchContent::ChallengeSource;

// The game server's availability answer for an offer ("/getBetAvailability").
struct MatchInfo {
  int round = 0;
  int remaining = 0;
  int totalAllowed = 0;
  int userRank = 0;
  int totalRankCount = 0;
  int maxAllowedMatch = 0;
  int freeBets = 0;
  template <typename V>
  void Visit(V& v) {
    v("round", round); v("remaining", remaining); v("totalAllowed", totalAllowed);
    v("userRank", userRank); v("totalRankCount", totalRankCount);
    v("maxAllowedMatch", maxAllowedMatch); v("freeBets", freeBets);
  }
};

// A field that may be absent is written as null and read back as absent.
template <typename T>
JSONNode OptionalField(const std::optional<T>& value) {
  return value ? WriteRecord(*value) : JSONNode();
}
template <typename T>
void FromOptionalField(const JSONNode& node, std::optional<T>& value) {
  if (node.IsNull())
    value.reset();
  else
    value = ReadRecord<T>(node);
}

// A fixed-point value in JSON: {"RawValue": raw}.
struct FixedField {
  sim::Fixed& value;
  template <typename V>
  void Visit(V& v) {
    std::int64_t raw = value.Raw;
    v("RawValue", raw);
    value = sim::Fixed::FromRaw(raw);
  }
};

// The simulation's match rules with their JSON keys; a missing game id is null.
struct GameplayConfigFields {
  GameplayConfig& c;
  template <typename V>
  void Visit(V& v) {
    FixedField timer{c.MatchTimerDuration}, extra{c.MatchExtraTimeDuration};
    JSONNode id = OptionalText(c.gameID);
    v("gameID", id); v("Gameplay", c.Gameplay); v("goalToWin", c.goalToWin);
    v("MatchTimerDuration", timer); v("MatchExtraTimeDuration", extra);
    c.gameID = id.IsNull() ? std::nullopt : std::optional<std::string>(id.Value());
  }
  static JSONNode OptionalText(const std::optional<std::string>& text) {
    return text ? JSONNode(*text) : JSONNode();
  }
};

struct GameData {
  std::string gameID;
  std::string amount;
  MatchType matchType = MatchType::oneononeBet;
  GameplayConfig gameConfig;
  std::string stadium = "0";
  int maxChallenge = 0;
  std::optional<std::vector<RequestData>> data;  // none until a full constructor made one
  MatchInfo matchRecord;

  GameData() = default;
  GameData(std::string gameID, std::string amount, MatchType matchType, GameplayConfig gameConfig,
           bool rematch, std::string stadium, int maxChallenge, MatchInfo matchRecord,
           std::optional<std::vector<RequestData>> data = std::nullopt);

  // The value of the first entry with `key`; callers ask only for keys that are present.
  std::string GetData(std::string_view key) const;
  // The value as a whole number when an entry with `key` exists and holds one.
  bool GetData(std::string_view key, long long& result) const;

  template <typename V>
  void Visit(V& v) {
    GameplayConfigFields config{gameConfig};
    JSONNode list = OptionalField(data);
    v("gameID", gameID); v("amount", amount); v("matchType", matchType); v("gameConfig", config);
    v("stadium", stadium); v("maxChallenge", maxChallenge); v("data", list);
    FromOptionalField(list, data);
  }
};

struct PlayerMatchData {
  std::string userName;
  float prize = 0;
  bool isLocal = false;
  int actorID = 0;
  int pIndex = 0;
  template <typename V>
  void Visit(V& v) {
    v("userName", userName); v("prize", prize); v("isLocal", isLocal); v("actorID", actorID);
    v("pIndex", pIndex);
  }
};

// The request the room shares in "matchReq".
struct MatchRequest {
  std::vector<PlayerMatchData> players;
  std::string matchType;
  int mmr = 0;
  GameplayConfig gameConfig;
  std::string roomName;
  std::string secretID;
  std::vector<RequestData> data;
  template <typename V>
  void Visit(V& v) {
    GameplayConfigFields config{gameConfig};
    v("players", players); v("matchType", matchType); v("mmr", mmr); v("gameConfig", config);
    v("roomName", roomName); v("secretID", secretID); v("data", data);
  }
};

// The match in hand, kept by the game manager and stored under "match".
struct RecetMatch {
  struct Challenge {};

  GameData gameData;
  bool isSpectating = false;
  bool isRejoin = false;
  std::string roomName;
  std::string matchId;
  ChallengeSource challengeSource = ChallengeSource::None;
  std::optional<MatchRequest> matchRequest;

  RecetMatch() = default;
  RecetMatch(std::string secretID, ChallengeSource source)
      : roomName(std::move(secretID)), challengeSource(source) {}

  void SetMatchRequest(MatchRequest request) { matchRequest = std::move(request); }
  // Sets the server's match id and stores the match on the phone.
  void SetMatchID(std::string matchID);

  const PlayerMatchData* LocalPlayer() const;
  const PlayerMatchData* OtherPlayer() const;
  const std::vector<PlayerMatchData>& GetPlayerMatchData() const;
  const PlayerMatchData* GetPlayerDataByName(std::string_view name) const;

  template <typename V>
  void Visit(V& v) {
    v("gameData", gameData); v("isSpectating", isSpectating); v("isRejoin", isRejoin);
    JSONNode request = OptionalField(matchRequest);
    v("roomName", roomName); v("matchId", matchId); v("challengeSource", challengeSource);
    v("matchRequest", request);
    FromOptionalField(request, matchRequest);
  }
};

// The match as JSON text for a log: its room name and secrets left out.
std::string RedactedMatchLog(const RecetMatch& match);

// An offer of a match between two players, as the chat carries it: to one player
// (a challenge) or published on a channel (an open offer). "stamp" is the sender's
// room-service time in milliseconds.
struct ChallengeContent {
  ChallengeSource source = ChallengeSource::None;
  std::string game;
  std::string currency;
  std::string amount;
  GameplayConfig gameConfig;
  std::int64_t stamp = 0;
  std::string stadium = "0";
  int build = 0;
  std::string note;
  int maxChallenge = 0;
  MatchType matchType = MatchType::pwf;
  template <typename V>
  void Visit(V& v) {
    GameplayConfigFields config{gameConfig};
    v("source", source); v("game", game); v("currency", currency); v("amount", amount);
    v("gameConfig", config); v("stamp", stamp); v("stadium", stadium); v("build", build);
    v("note", note); v("maxChallenge", maxChallenge); v("matchType", matchType);
  }
};

// A request as both sides keep it: who asked (player1) and who was asked (player2).
struct ChallengeData {
  std::string player1;
  std::string player2;
  ChallengeContent content;
  bool playLater = false;
  template <typename V>
  void Visit(V& v) {
    v("player1", player1); v("player2", player2); v("ChallengeContent", content); v("playLater", playLater);
  }
};

// The answer to a request and the start of its match: "secret" names the room both
// sides join; "stamp" is the room-service time in seconds.
struct AcceptMatch {
  ChallengeSource source = ChallengeSource::None;
  ChallengeData challengeData;
  bool now = false;
  std::string secret;
  double stamp = 0;
  template <typename V>
  void Visit(V& v) {
    v("source", source); v("challengeData", challengeData); v("now", now); v("secret", secret); v("stamp", stamp);
  }
};

// Whether a published offer is still open: the question (with "opponent" the
// publisher) and the answer (with "opponent" the one who asked).
struct CheckMatch {
  ChallengeSource source = ChallengeSource::None;
  std::string opponent;
  std::string gameID;
  bool available = false;
  template <typename V>
  void Visit(V& v) { v("source", source); v("opponent", opponent); v("gameID", gameID); v("available", available); }
};

// The room property keys.
namespace ConstantKey {
inline constexpr std::string_view state = "state";
inline constexpr std::string_view secretID = "secret";
inline constexpr std::string_view newMatch = "newMatch";
inline constexpr std::string_view matchStatus = "matchStatus";
inline constexpr std::string_view ready = "readyToPlay";
inline constexpr std::string_view gameplayConfig = "gameConfig";
inline constexpr std::string_view matchRequest = "matchReq";
inline constexpr std::string_view deadline = "deadline";
inline constexpr std::string_view gameData = "gameData";
inline constexpr std::string_view weather = "weather";
inline constexpr std::string_view type = "type";
inline constexpr std::string_view players = "players";
inline constexpr std::string_view endTime = "endTime";
}  // namespace ConstantKey

// The keys of the match-rule properties (declared, not read by the client).
namespace CustomProperties {
inline constexpr std::string_view mode = "mode";
inline constexpr std::string_view matchTime = "matchTime";
inline constexpr std::string_view matchExtraTime = "matchExtraTime";
inline constexpr std::string_view goalToWin = "goal";
}  // namespace CustomProperties
