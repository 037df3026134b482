/*
 * Holds one game record as plain fields and names each of them to a visitor through a single
 * template, so that one list of keys serves whatever walks the record. FillCard in card_rules
 * copies part of it into a card. Values that no visitor sets keep the defaults given here.
 */
#pragma once
// The server's record of one game offered as a mode card (a one-on-one or a
// play-with-friends table): what it costs, what it pays, when it runs and the
// player's standing in it.

#include <string>
#include <vector>

#include "client/api/record_io.h"
#include "client/match/match_answers.h"  // Organizer

// Each field bears the name of its key in Visit. A new field needs a line in both places, or the
// visitor never sees it.
struct CardData {
  std::string _id;
  std::vector<std::string> gameInfo;
  int currencyConversionRisk = 0;
  std::vector<std::string> allowedCountries;
  std::vector<float> prize;
  std::string gameName, brandId;
  // The fee is a whole number here and becomes decimal text on the card. The goal count has to lie
  // in 0 to 255, as FillCard narrows it to std::uint8_t.
  int entryFee = 0, numberOfGoalsToWin = 0;
  // Kept as text. FillCard takes the first ten characters, which is the day in a text of the form
  // YYYY-MM-DDThh:mm.
  std::string startDate, endDate;
  int gameCount = 0;
  // The status is compared exactly and in lower case: "closed", "ended" and "upcoming" switch
  // marks on the card, and any other text switches none.
  std::string cardImage, gameRegionType, gameCurrency, type_of_business, betType, status, bettingCompanyId;
  std::string createdAt, updatedAt;
  int conversionRate = 0;
  std::string localCurrency;
  bool isBetAlreadyActiveForUser = false, isBetAlreadyPurchased = false;
  int freeBets = 0, currentRound = 0;
  // gamePlay is the name that Config looks up for the match rules; it may be empty, and the menu's
  // fallback then applies.
  std::string gamePlay, stadiumId;
  int totalRegisteredPlayers = 0;
  // Text, unlike entryFee, so it cannot be used in sums without parsing.
  std::string entryFeeWithCommission;
  Organizer organizer;
  std::string paperFormWebView;
  int paperForm_freeBet = 0, paperFormCount = 0;
  // Starts at -1 rather than 0, so a count that was never set differs from none left.
  int remainingBet = -1, gamesPlayed = 0;
  std::string gender;
  bool verified = false;
  std::string brandRefId, walletType, assetID, coinName;
  int maxAllowedMatch = 0, maxChallenge = 0, maxAllowedPlayer = 0;
  std::string rules, registrationEndDate, registrationStartDate;
  double pwfPrizePoolAmount = 0;
  std::string pwfStartPlayableTime, pwfEndPlayableTime;
  int remainingChallenges = 0;

  // Calls v(key, field) once per field, in a fixed order. Fields are passed as non-const lvalues,
  // so a visitor can fill them as well as read them; it must accept strings, ints, bools, a
  // double, vectors of strings and of floats, and an Organizer. The keys are matched as text, so
  // their mixed spellings have to stay as they are.
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("gameInfo", gameInfo); v("currencyConversionRisk", currencyConversionRisk);
    v("allowedCountries", allowedCountries); v("prize", prize); v("gameName", gameName); v("brandId", brandId);
    v("entryFee", entryFee); v("numberOfGoalsToWin", numberOfGoalsToWin); v("startDate", startDate);
    v("endDate", endDate); v("gameCount", gameCount); v("cardImage", cardImage);
    v("gameRegionType", gameRegionType); v("gameCurrency", gameCurrency); v("type_of_business", type_of_business);
    v("betType", betType); v("status", status); v("bettingCompanyId", bettingCompanyId);
    v("createdAt", createdAt); v("updatedAt", updatedAt); v("conversionRate", conversionRate);
    v("localCurrency", localCurrency); v("isBetAlreadyActiveForUser", isBetAlreadyActiveForUser);
    v("isBetAlreadyPurchased", isBetAlreadyPurchased); v("freeBets", freeBets); v("currentRound", currentRound);
    v("gamePlay", gamePlay); v("stadiumId", stadiumId); v("totalRegisteredPlayers", totalRegisteredPlayers);
    v("entryFeeWithCommission", entryFeeWithCommission); v("organizer", organizer);
    v("paperFormWebView", paperFormWebView); v("paperForm_freeBet", paperForm_freeBet);
    v("paperFormCount", paperFormCount); v("remainingBet", remainingBet); v("gamesPlayed", gamesPlayed);
    v("gender", gender); v("verified", verified); v("brandRefId", brandRefId); v("walletType", walletType);
    v("assetID", assetID); v("coinName", coinName); v("maxAllowedMatch", maxAllowedMatch);
    v("maxChallenge", maxChallenge); v("maxAllowedPlayer", maxAllowedPlayer); v("rules", rules);
    v("registrationEndDate", registrationEndDate); v("registrationStartDate", registrationStartDate);
    v("pwfPrizePoolAmount", pwfPrizePoolAmount); v("pwfStartPlayableTime", pwfStartPlayableTime);
    v("pwfEndPlayableTime", pwfEndPlayableTime); v("remainingChallenges", remainingChallenges);
  }
};
