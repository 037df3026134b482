/*
 * Describes each JSON record once, as a struct whose Visit passes every listed field to a visitor
 * under its JSON name. The visitor's type is a template parameter and the fields are passed as
 * modifiable members, so one list can serve both reading and writing. Records nest: a field may
 * itself be a record or a vector of records, and the visitor then has to deal with that type as
 * well. A new field needs both a declaration and a line in Visit, since a member missing from
 * Visit is neither read nor written. The order of the calls in Visit is the order in which the
 * visitor meets the fields.
 */
#pragma once
// The records that answers are read into and request bodies written from.
// Field names are the JSON keys; fields are in declaration order.

#include <cstdint>
#include <string>
#include <vector>

#include "client/api/record_io.h"
#include "client/api/wire_enums.h"

namespace APIResponse {

struct CreateMatchResponse {
  std::string _id;
  float playerOneAmount = 0, playerTwoAmount = 0;
  // The JSON name is a string of its own, not tied to the member by the compiler. Renaming a
  // member leaves the JSON unchanged, and a typing error in the string still compiles.
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("playerOneAmount", playerOneAmount); v("playerTwoAmount", playerTwoAmount);
  }
};

// The server mixes kinds here: durations come as fractions or whole numbers;
// the first amount whole and the second a fraction.
struct RecentMatch {
  // Goals are text in this record, while MatchEndData holds them as whole numbers. Code that
  // compares the two has to convert first.
  std::string matchStatus, winnerName, playerOneGoal, playerTwoGoal;
  float playerOneMatchDuration = 0;
  float playerTwoMatchDuration = 0;  // whole seconds as described, but the server sends fractions too
  float matchDuration = 0;
  std::string _id, playerOneUserName, playerTwoUserName, roomName;
  bool isRematch = false;
  std::string matchType, oneonone, bettingCompanyId, secretID, senderId, updatedBysenderId;
  // The two amounts differ in type, so keep them apart when editing: an int for the second would
  // lose the part after the decimal point, for example 2.5 would become 2.
  int playerOneAmount = 0;
  float playerTwoAmount = 0;
  std::string reason;  // how a settled match ended ("DisconnectTime"), or why it is void
  template <typename V> void Visit(V& v) {
    // This field is visited first although it is declared last, so the order in Visit decides, not
    // the order of the members.
    v("reason", reason);
    v("matchStatus", matchStatus); v("winnerName", winnerName); v("playerOneGoal", playerOneGoal);
    v("playerTwoGoal", playerTwoGoal); v("playerOneMatchDuration", playerOneMatchDuration);
    v("playerTwoMatchDuration", playerTwoMatchDuration); v("matchDuration", matchDuration); v("_id", _id);
    v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName);
    v("roomName", roomName); v("isRematch", isRematch); v("matchType", matchType); v("oneonone", oneonone);
    v("bettingCompanyId", bettingCompanyId); v("secretID", secretID); v("senderId", senderId);
    v("updatedBysenderId", updatedBysenderId); v("playerOneAmount", playerOneAmount);
    v("playerTwoAmount", playerTwoAmount);
  }
};

struct BaseStat {
  // It is absent from Visit, so filling the record leaves it as it was. Until the caller sets it,
  // it reads as oneononeBet, whatever kind of statistics the record holds.
  MatchType matchType = MatchType::oneononeBet;  // set by the caller, not sent by the server
  int matchesWon = 0, winPercent = 0, goalFor = 0;
  template <typename V> void Visit(V& v) {
    v("matchesWon", matchesWon); v("winPercent", winPercent); v("goalFor", goalFor);
  }
};

struct LeagueStat : BaseStat {
  int totalNumberOfLeaguePrizesWon = 0, totalLeaguePrizeMoneyWon = 0;
  template <typename V> void Visit(V& v) {
    // The Visit of this struct hides the one in BaseStat, so the base has to be called by name.
    // Without this line matchesWon, winPercent and goalFor would be skipped. They come before the
    // league's own fields.
    BaseStat::Visit(v);
    v("totalNumberOfLeaguePrizesWon", totalNumberOfLeaguePrizesWon);
    v("totalLeaguePrizeMoneyWon", totalLeaguePrizeMoneyWon);
  }
};

struct TournamenStat : BaseStat {
  int totalNumberOfTournamentPrizesWon = 0, totalTournamentPrizeMoneyWon = 0;
  template <typename V> void Visit(V& v) {
    // Passes on the shared counts first, in the same way as LeagueStat.
    BaseStat::Visit(v);
    v("totalNumberOfTournamentPrizesWon", totalNumberOfTournamentPrizesWon);
    v("totalTournamentPrizeMoneyWon", totalTournamentPrizeMoneyWon);
  }
};

struct DatabaseID {
  std::string _id;
  template <typename V> void Visit(V& v) { v("_id", _id); }
};

}  // namespace APIResponse

namespace Callback {

// The numbers are written out because they are the values behind the names. Inserting a name or
// changing the order must not shift them for code or data that uses the numbers.
enum class ItemType { Wallet = 0, Ticket = 1, Points = 2 };

struct Item {
  ItemType itemType = ItemType::Wallet;
  template <typename V> void Visit(V& v) { v("itemType", itemType); }
};

struct CountryConversion {
  // The amounts are kept as text, so nothing is rounded here, and code that calculates with them
  // has to convert them itself.
  std::string country, currency, coinAmount, depositAmount_realMoneyToCoin, withdrawalAmount_coinToRealMoney;
  template <typename V> void Visit(V& v) {
    v("country", country); v("currency", currency); v("coinAmount", coinAmount);
    v("depositAmount_realMoneyToCoin", depositAmount_realMoneyToCoin);
    v("withdrawalAmount_coinToRealMoney", withdrawalAmount_coinToRealMoney);
  }
};

// In a wallet answer this is an object and not a plain id: it holds the id together with the
// conversion entries of its countries.
struct BrandId {
  std::string _id;
  std::vector<CountryConversion> countryConversion;
  template <typename V> void Visit(V& v) { v("_id", _id); v("countryConversion", countryConversion); }
};

struct BrandWallet {
  float balance = 0;
  std::string status, walletName, coinName;
  BrandId brandId;
  template <typename V> void Visit(V& v) {
    v("balance", balance); v("status", status); v("walletName", walletName); v("coinName", coinName);
    // Visits a nested record. A currency is reached through brandWallet, then brandId, then
    // countryConversion, and two of these three steps are lists that may be empty.
    v("brandId", brandId);
  }
};

// Its Visit hides the one in Item and does not call it, unlike LeagueStat with its base. Reading a
// wallet therefore leaves itemType at its default, ItemType::Wallet, which suits this type.
struct Wallet : Item {
  float balance = 0;
  std::string currency;
  std::vector<BrandWallet> brandWallet;
  template <typename V> void Visit(V& v) {
    // The balance is the only field here passed with record_io::kNeeded. The currency and the
    // brand list go without that mark.
    v("balance", balance, record_io::kNeeded); v("currency", currency); v("brandWallet", brandWallet);
  }
};

struct OneOnOnePuchase {
  // Win and loss are text while the amount is a whole number, as in
  // {"win":"90","loss":"50","amount":50}.
  std::string win, loss;
  int amount = 0;
  template <typename V> void Visit(V& v) { v("win", win); v("loss", loss); v("amount", amount); }
};

}  // namespace Callback

struct LeaguePrize {
  int position = 0;
  double prize = 0;
  template <typename V> void Visit(V& v) { v("position", position); v("prize", prize); }
};

struct CardInfo {
  std::string _id;
  // Plain amounts, where only the place in the list tells them apart. The entries of
  // pwfLeaguePrizes below carry their position with them.
  std::vector<double> prize;
  std::string gameName;
  int numberOfGoalsToWin = 0, entryFee = 0;
  std::string gameCurrency, betType;
  std::vector<std::string> news, rules;
  std::string walletType, brandRefId;
  std::vector<LeaguePrize> pwfLeaguePrizes;
  int gamesPlayed = 0, maxChallenge = 0;
  std::string status;
  std::string gamePlay;  // the table's rules by name ("GoalToWin", "RegularTime", ...)
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("prize", prize); v("gameName", gameName); v("numberOfGoalsToWin", numberOfGoalsToWin);
    v("entryFee", entryFee); v("gameCurrency", gameCurrency); v("betType", betType); v("news", news);
    v("rules", rules); v("walletType", walletType); v("brandRefId", brandRefId);
    v("pwfLeaguePrizes", pwfLeaguePrizes); v("gamesPlayed", gamesPlayed); v("maxChallenge", maxChallenge);
    v("status", status); v("gamePlay", gamePlay);
  }
};

struct Playable {
  std::string status, currentTime;
  template <typename V> void Visit(V& v) { v("status", status); v("currentTime", currentTime); }
};

struct CheckPlayableResponse {
  // This record covers the whole answer, including the status and message around the data. There
  // are two status fields, this outer one and the one inside data, and both are text.
  std::string status;
  Playable data;
  std::string message;
  template <typename V> void Visit(V& v) { v("status", status); v("data", data); v("message", message); }
};

struct EventResponse {
  std::string _id, betType;
  template <typename V> void Visit(V& v) { v("_id", _id); v("betType", betType); }
};

// A shorter form of a match, used inside LeaderboardData. As in RecentMatch, the goals are text
// and the duration may have a fraction.
struct MatchData {
  std::string _id, matchStatus, winnerName, playerOneUserName, playerTwoUserName, playerOneGoal, playerTwoGoal;
  float matchDuration = 0;
  std::string reason;
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("matchStatus", matchStatus); v("winnerName", winnerName);
    v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName);
    v("playerOneGoal", playerOneGoal); v("playerTwoGoal", playerTwoGoal); v("matchDuration", matchDuration);
    v("reason", reason);
  }
};

struct LeaderboardData {
  // Whole numbers and fractions are mixed among the points: winPoints is an int, while lossPoints,
  // points and draw are doubles. Changing a double to an int would drop the fraction.
  int goalFor = 0, goalAgainst = 0, goalDiff = 0, winPoints = 0;
  double lossPoints = 0;
  int cSpoints = 0, GFpts = 0, GApts = 0, GPpts = 0, GDpts = 0;
  double points = 0, draw = 0;
  int currentWinStreak = 0, highestWinStreak = 0;
  std::vector<float> prize;
  std::string prizeStatus;
  double pointsPerMinute = 0, avgPointsPerMinute = 0;
  std::string _id, gameId, gameType, playerName;
  int win = 0, loss = 0, cleanSheet = 0, matchesPlayed = 0;
  std::string bettingCompanyId;
  int __v = 0, leagueRound = 0, leagueLeg = 0;
  // Each leaderboard row carries its own list of matches, so copying a row copies that list as
  // well.
  std::vector<MatchData> matchData;
  template <typename V> void Visit(V& v) {
    v("goalFor", goalFor); v("goalAgainst", goalAgainst); v("goalDiff", goalDiff); v("winPoints", winPoints);
    v("lossPoints", lossPoints); v("cSpoints", cSpoints); v("GFpts", GFpts); v("GApts", GApts);
    v("GPpts", GPpts); v("GDpts", GDpts); v("points", points); v("draw", draw);
    v("currentWinStreak", currentWinStreak); v("highestWinStreak", highestWinStreak); v("prize", prize);
    v("prizeStatus", prizeStatus); v("pointsPerMinute", pointsPerMinute);
    v("avgPointsPerMinute", avgPointsPerMinute); v("_id", _id); v("gameId", gameId); v("gameType", gameType);
    v("playerName", playerName); v("win", win); v("loss", loss); v("cleanSheet", cleanSheet);
    v("matchesPlayed", matchesPlayed); v("bettingCompanyId", bettingCompanyId); v("__v", __v);
    v("leagueRound", leagueRound); v("leagueLeg", leagueLeg); v("matchData", matchData);
  }
};

// Mobile-money records; the wallet's top-up record carries them.
struct Contact {
  int id = 0, organization = 0;
  std::string first_name, last_name;
  // Kept as a JSON node, so this record does not settle what kind of value it is. The same goes
  // for metadata and national_id, and code that uses them has to look at the node first.
  JSONNode email;
  std::string phone_number, type, status;
  JSONNode metadata;
  std::string phone_is_supported, phone_is_mm_registered, name_on_network, name_matches_network_status;
  int name_matches_network_score = 0;
  std::string network_name, created;
  int author = 0;
  std::string modified;
  int updated_by = 0;
  JSONNode national_id;
  std::string national_id_type;
  template <typename V> void Visit(V& v) {
    v("id", id); v("organization", organization); v("first_name", first_name); v("last_name", last_name);
    v("email", email); v("phone_number", phone_number); v("type", type); v("status", status);
    v("metadata", metadata); v("phone_is_supported", phone_is_supported);
    v("phone_is_mm_registered", phone_is_mm_registered); v("name_on_network", name_on_network);
    v("name_matches_network_status", name_matches_network_status);
    v("name_matches_network_score", name_matches_network_score); v("network_name", network_name);
    v("created", created); v("author", author); v("modified", modified); v("updated_by", updated_by);
    v("national_id", national_id); v("national_id_type", national_id_type);
  }
};

struct Timings {
  int id = 0;
  std::string created, modified;
  // These five steps stay JSON nodes, while created and modified are text. Do not treat them as
  // text without checking the node.
  JSONNode processing_started, instructions_sent, collection_received, collection_matched, ipn_sent;
  int request = 0, author = 0, updated_by = 0;
  template <typename V> void Visit(V& v) {
    v("id", id); v("created", created); v("modified", modified); v("processing_started", processing_started);
    v("instructions_sent", instructions_sent); v("collection_received", collection_received);
    v("collection_matched", collection_matched); v("ipn_sent", ipn_sent); v("request", request);
    v("author", author); v("updated_by", updated_by);
  }
};

struct UsernameVerification {
  // A real bool here, while CheckPlayableResponse has a status that is text. It is the field
  // marked kNeeded, and the message is not.
  bool status = false;
  std::string message;
  template <typename V> void Visit(V& v) { v("status", status, record_io::kNeeded); v("message", message); }
};

struct PlayerStat {
  // The JSON names start with capitals, unlike those of most records here, and must be kept that
  // way.
  std::string StatName, StatValue;
  template <typename V> void Visit(V& v) { v("StatName", StatName); v("StatValue", StatValue); }
};

struct BuildData {
  int buildCode = 0;
  template <typename V> void Visit(V& v) { v("buildCode", buildCode); }
};

struct RequestData {
  std::string key, value;
  template <typename V> void Visit(V& v) { v("key", key); v("value", value); }
};

struct Stat {
  float Angle = 0, Power = 0;
  template <typename V> void Visit(V& v) { v("Angle", Angle); v("Power", Power); }
};

// json["data"][index][objectName] as text: a string as it stands, a number in decimal.
namespace Lumora_Data {
// Suits answers whose "data" is a list. The index is used as given, without a range check in this
// function, so the caller should know that the entry exists.
std::string Parse(const JSONNode& json, const std::string& objectName, int index);
}

// The match result, written whole as the body of "/updateoneononmatch".
struct MatchEndData {
  std::string roomName, matchId, winnerName, playerOneUserName, playerTwoUserName, senderId;
  // Whole numbers here, although the match records that are read hold goals as text.
  int playerOneGoal = 0, playerTwoGoal = 0;
  float matchDuration = 0, playerOneMatchDuration = 0, playerTwoMatchDuration = 0;
  bool isGameValid = false;
  std::string leagueId, oneonone, reason;
  bool ExtraGameplay = false;
  // 64 bits wide, since an int of 32 bits ends at 2147483647 and could not hold a larger id.
  std::int64_t playerOneKeelsonId = 0, playerTwoKeelsonId = 0;
  template <typename V> void Visit(V& v) {
    // This order is the order of the keys when the record is written as a body. Both leagueId and
    // oneonone are passed on each time, even if one of them is empty.
    v("roomName", roomName); v("matchId", matchId); v("winnerName", winnerName);
    v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName); v("senderId", senderId);
    v("playerOneGoal", playerOneGoal); v("playerTwoGoal", playerTwoGoal); v("matchDuration", matchDuration);
    v("playerOneMatchDuration", playerOneMatchDuration); v("playerTwoMatchDuration", playerTwoMatchDuration);
    v("isGameValid", isGameValid); v("leagueId", leagueId); v("oneonone", oneonone); v("reason", reason);
    v("ExtraGameplay", ExtraGameplay); v("playerOneKeelsonId", playerOneKeelsonId);
    v("playerTwoKeelsonId", playerTwoKeelsonId);
  }
};
