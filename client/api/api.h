/*
 * Builds request addresses by joining a base chosen at construction to a path constant. The
 * constructor copies the bases out of the settings, and GetFullURL then puts a path straight after
 * `url` with no separator and no escaping. Some paths are complete, while others stop at a slash,
 * a question mark or an equals sign and need a value from the caller. Such a value goes through
 * EncodeValue first, because nothing later in the join can tell data from address syntax.
 */
#pragma once
// The game server's base addresses for one environment and its fixed paths.

#include <string>
#include <string_view>

#include "client/api/global_settings.h"

// The path constants belong to the class and need no object; only the bases depend on the
// environment an object was made for.
class API {
 public:
  // DEV is zero, so a value-initialised Server selects the development bases.
  enum class Server { DEV = 0, PROD = 1 };

  // Production bases for PROD, development bases for any other value.
  API(Server server, const GlobalSettings& settings);

  // Records the choice only. The addresses were copied in the constructor, so assigning a new
  // value here later does not reselect them.
  Server serverBase;
  // Each path constant starts with a slash, so this must not end in one: a base ending "/api" plus
  // "/players" gives "/api/players".
  std::string url;        // ends with "/api"
  std::string WebPortal;  // the player portal (production) or web base (development)
  std::string Player;     // the player log-in page, always the production one
  std::string Wassenger;  // the messaging gateway's message endpoint

  // `url` followed directly by the path. Values a caller appends to the result
  // must go through EncodeValue (or a query built with it).
  std::string GetFullURL(std::string_view apiPath) const { return url + std::string(apiPath); }

  // A value made safe for a path segment or a query field.
  static std::string EncodeValue(std::string_view value);

  // The text goes into the address exactly as written, so a change of spelling here asks the
  // server for a different path, whatever the constant is called.
  static constexpr std::string_view Registration = "/auth/registerWithTavrim";
  static constexpr std::string_view Login = "/auth/loginwithTavrin";
  static constexpr std::string_view ActivateAccount = "/auth/activateAccount";
  static constexpr std::string_view ForgotPassword = "/auth/forgotpassword";
  static constexpr std::string_view ForgotUsername = "/auth/getUsername";
  static constexpr std::string_view ResetPassword = "/auth/resetPassword";
  // Distinct from GetPlayerProfile, which lies outside "/auth" and needs a bet type appended.
  static constexpr std::string_view PlayerProfile = "/auth/playerProfile";
  static constexpr std::string_view CheckAuthentication = "/auth/checkAuthentication";
  static constexpr std::string_view Logout = "/auth/logout";
  static constexpr std::string_view ResendVerificationEmail = "/auth/resendVerificationEmail";
  static constexpr std::string_view CheckUsernameAvailability = "/auth/checkUsernameAvailability";
  static constexpr std::string_view MobileVerification = "/auth/mobileNumberVerification";
  static constexpr std::string_view VerifyMobileNumber = "/auth/verifyMobileNumber";
  static constexpr std::string_view UpdateMobile = "/auth/updateMobile";
  static constexpr std::string_view CheckEmailNumberAvailability = "/auth/checkEmailNumberAvailability";
  static constexpr std::string_view Players = "/players";
  static constexpr std::string_view Formations = "/formations";
  static constexpr std::string_view UploadData = "/uploadUserData";
  static constexpr std::string_view UserVerification = "/userVerification";
  static constexpr std::string_view Wallet = "/wallet/walletBalance";
  static constexpr std::string_view CreditCoin = "/coin-wallet/creditUserCoinBalance";
  static constexpr std::string_view RedeemeCoin = "/coin-wallet/redeemedCoinBalanceIntoWallet";
  static constexpr std::string_view TopupRequest = "/wallet/addToWallet";
  static constexpr std::string_view WithdrawRequest = "/wallet/transferToBankAmount";
  static constexpr std::string_view WithdrawProcess = "/wallet/transferToBank";
  // The query is already complete with its count; a further field would have to be joined with
  // "&", not "?".
  static constexpr std::string_view Transaction = "/wallet/getWalletTransactions?count=20";
  // The closing slash means the caller appends one encoded path segment. An unencoded "/" inside
  // the value would split it into two segments.
  static constexpr std::string_view TopupStatus = "/collections/status/";
  // Takes a trailing path segment too, like checkPlayable and GetGameForTournament.
  static constexpr std::string_view correspondentList = "/correspondent/list/";
  static constexpr std::string_view walletToBank = "/pawapay/transferFromWallet";
  static constexpr std::string_view walletToBankAmount = "/pawapay/transferFromWalletAmount";
  static constexpr std::string_view addToWallet = "/pawapay/addToWallet";
  static constexpr std::string_view addToWalletAmount = "/pawapay/addToWalletAmount";
  static constexpr std::string_view stripeAddToWalletAmount = "/stripe/addToWalletFromCardAmount";
  static constexpr std::string_view stripeAddToWalletFromCard = "/stripe/addToWalletFromCard";
  static constexpr std::string_view PurchaseLeague = "/purchaseLeague";
  static constexpr std::string_view PurchaseBet = "/purchaseBet";
  // URL paths are case-sensitive, so the capitals in "/PlayWithFriend" are part of the address.
  static constexpr std::string_view SaveDeviceToken = "/PlayWithFriend/saveDeviceToken";
  static constexpr std::string_view AddPlayerFriendList = "/PlayWithFriend/addPlayerFriendList";
  // Ends at "playerId=" so the encoded id can follow directly; an id "a&b" has to arrive as
  // "a%26b", or the "&" would begin another field.
  static constexpr std::string_view DeletePlayerFriendList = "/PlayWithFriend/deletePlayerFriendList?playerId=";
  static constexpr std::string_view GetAllFriends = "/PlayWithFriend/getAllFriends";
  static constexpr std::string_view SearchAllPlayers = "/PlayWithFriend/searchAllPlayers";
  static constexpr std::string_view SearchAllFriends = "/PlayWithFriend/searchAllFriends";
  static constexpr std::string_view ChallengeFriend = "/PlayWithFriend/challengeFriend";
  static constexpr std::string_view ChallengeFriendStatus = "/PlayWithFriend/challengeStatus";
  static constexpr std::string_view CheckChallengeCounts = "/CheckChallengeCounts";
  static constexpr std::string_view GetLeague = "/league";
  static constexpr std::string_view OneOnOne = "/getOneonOneCards";
  // Needs a game id appended, unlike OneOnOne above, which is a complete path.
  static constexpr std::string_view GetCardForPWFMode = "/getOneonOneCardForPWFMode?gameId=";
  static constexpr std::string_view GetOneOnOneAvailability = "/getBetAvailability?gameId=";
  // Shares its "leagueId=" ending with GetTotalPrizePool, so the same encoded league id can follow
  // either.
  static constexpr std::string_view GetLeagueAvailability = "/getLeagueAvailability?leagueId=";
  static constexpr std::string_view GetTotalPrizePool = "/getprizepoolAmount?leagueId=";
  static constexpr std::string_view checkPlayable = "/playableTable/";
  static constexpr std::string_view HighlightedTable = "/highLightedTables";
  static constexpr std::string_view Brand = "/brand/getBrandList";
  static constexpr std::string_view Chillzone = "/chillzone/getChillzoneList";
  static constexpr std::string_view GetGameHistory = "/getGameHistory";
  // Ends at the question mark without naming a field: the caller appends whole "name=value" pairs,
  // joined with "&".
  static constexpr std::string_view Leaderboard = "/leaderboard?";
  static constexpr std::string_view UpdateLeaderboard = "/updatePlayerLeaderBoard";
  static constexpr std::string_view PointsInfo = "/pointsInfo";
  static constexpr std::string_view MatchStats = "/getMatchLeaderBoard";
  // The bet type follows as a query value and is encoded like the ids above.
  static constexpr std::string_view GetPlayerProfile = "/playerProfile?betType=";
  static constexpr std::string_view CreateNewMatch = "/createNewMatch";
  static constexpr std::string_view UpdateMatchState = "/UpdateMatchState";
  static constexpr std::string_view UpdateMatchResult = "/updateMatchResult";
  static constexpr std::string_view UpdateOneOnOneMatch = "/updateoneononmatch";
  static constexpr std::string_view GetLastPlayedMatchDetails = "/getLastPlayedMatchDetails";
  static constexpr std::string_view GetGameForTournament = "/tournament/sdk/gameId/";
};
