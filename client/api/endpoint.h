#pragma once
// How each server call goes over the wire: method, path, request shape and
// answer form. One entry per call, declared once and looked up by the calls.

#include <string_view>

#include "client/api/api.h"
#include "client/api/api_handler.h"
#include "platform/http/http_types.h"

enum class Shape {
  Manager,      // "Authorization", "Content-Type: application/json", "ip"
  Frame,        // "Authorization", "Content-Type: application/json"; fields get an "idempotentKey"
  Bare,         // "Authorization" only
  NoHeaders,    // nothing at all (registration)
  Gateway,      // "token" = the gateway key, "Content-Type: application/json"
  ContentOnly,  // "Content-Type: application/json" only (observer)
};

enum class Answering { Envelope, Plain, Direct };

struct Endpoint {
  std::string_view path;
  http::Method method;
  Shape shape;
  Answering answer;
  bool mustResponse = true;
  bool logBody = true;       // bodies with card data, one-time codes or identity documents are never logged
  bool keyed = false;        // the answer frees an idempotency key of the same name
  bool warnOnMissing = true;  // direct handlers: a missing answer is logged as a warning
};

namespace endpoints {
using M = http::Method;
using S = Shape;
using A = Answering;

// Authentication and account.
inline constexpr Endpoint LoginAuth{API::Login, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint Registration{API::Registration, M::Post, S::NoHeaders, A::Plain};
inline constexpr Endpoint CheckUserName{API::CheckUsernameAvailability, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint CheckEmailNumber{API::CheckEmailNumberAvailability, M::Post, S::Manager, A::Plain, true, true, true};
inline constexpr Endpoint ResendVerificationEmail{API::ResendVerificationEmail, M::Post, S::Manager, A::Plain};
inline constexpr Endpoint ForgotPassword{API::ForgotPassword, M::Post, S::Manager, A::Plain};
inline constexpr Endpoint ResetPassword{API::ResetPassword, M::Post, S::Manager, A::Plain};
inline constexpr Endpoint ForgotUsername{API::ForgotUsername, M::Post, S::Manager, A::Plain};
inline constexpr Endpoint ActivateAccount{API::ActivateAccount, M::Get, S::Bare, A::Direct};
inline constexpr Endpoint MobileVerification{API::MobileVerification, M::Post, S::Manager, A::Plain, true, false, true};
inline constexpr Endpoint VerifyMobileNumber{API::VerifyMobileNumber, M::Post, S::Manager, A::Envelope, true, false, true};
// Phone numbers are personal: the body is not logged.
inline constexpr Endpoint UpdateMobile{API::UpdateMobile, M::Post, S::Bare, A::Direct, true, false};
// Ends the session on the server, so the token is refused from then on.
inline constexpr Endpoint Logout{API::Logout, M::Post, S::Bare, A::Direct};
// Identity documents and personal data: the bodies never reach the log.
inline constexpr Endpoint UploadData{API::UploadData, M::Post, S::Manager, A::Plain, true, false, true};
inline constexpr Endpoint UserVerification{API::UserVerification, M::Post, S::Manager, A::Plain, true, false, true};
inline constexpr Endpoint PlayerProfile{API::GetPlayerProfile, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint Players{API::Players, M::Get, S::Bare, A::Direct};
inline constexpr Endpoint Formations{API::Formations, M::Get, S::Bare, A::Direct, true, true, false, false};

// Matches.
inline constexpr Endpoint CreateNewMatch{API::CreateNewMatch, M::Post, S::Manager, A::Envelope};
// The observer acts for the caller (it has the match made in the caller's name): it must know who asks.
inline constexpr Endpoint Observer{"", M::Post, S::Frame, A::Plain};
inline constexpr Endpoint UpdateMatchState{API::UpdateMatchState, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint UpdateOneOnOneMatch{API::UpdateOneOnOneMatch, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint LastPlayedMatch{API::GetLastPlayedMatchDetails, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint GameHistory{API::GetGameHistory, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint GameForTournament{API::GetGameForTournament, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint UpdateLeaderboard{API::UpdateLeaderboard, M::Post, S::Bare, A::Direct};

// Leaderboards.
inline constexpr Endpoint Leaderboard{API::Leaderboard, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint MatchStats{API::MatchStats, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint PlayerStat{API::Leaderboard, M::Get, S::Bare, A::Direct};
inline constexpr Endpoint PointsInfo{API::PointsInfo, M::Get, S::Bare, A::Direct};

// Cards, availability, prize pools and tables.
inline constexpr Endpoint LeagueCards{API::GetLeague, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint OneOnOneCards{API::OneOnOne, M::Get, S::Frame, A::Envelope};
inline constexpr Endpoint CardForPWF{API::GetCardForPWFMode, M::Get, S::Frame, A::Envelope};
inline constexpr Endpoint BetAvailability{API::GetOneOnOneAvailability, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint LeagueAvailability{API::GetLeagueAvailability, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint PrizePool{API::GetTotalPrizePool, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint PlayableTable{API::checkPlayable, M::Get, S::Manager, A::Plain, true, true, true};
inline constexpr Endpoint HighlightedTable{API::HighlightedTable, M::Get, S::Frame, A::Envelope};
inline constexpr Endpoint ChallengeCounts{API::CheckChallengeCounts, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint ChillZones{API::Chillzone, M::Post, S::Manager, A::Envelope, true, true, true};
inline constexpr Endpoint Brands{API::Brand, M::Post, S::Manager, A::Envelope};

// Friends and challenges.
inline constexpr Endpoint AllFriends{API::GetAllFriends, M::Get, S::Manager, A::Envelope};
inline constexpr Endpoint SearchFriends{API::SearchAllFriends, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint AddFriend{API::AddPlayerFriendList, M::Post, S::Bare, A::Direct};
inline constexpr Endpoint SearchPlayers{API::SearchAllPlayers, M::Post, S::Bare, A::Direct};
inline constexpr Endpoint DeleteFriend{API::DeletePlayerFriendList, M::Delete, S::Manager, A::Envelope};
inline constexpr Endpoint ChallengeReply{API::ChallengeFriendStatus, M::Post, S::Bare, A::Direct};

// Wallet and purchases.
inline constexpr Endpoint Balance{API::Wallet, M::Get, S::Manager, A::Envelope, false};
inline constexpr Endpoint Transactions{API::Transaction, M::Get, S::Manager, A::Plain, true, true, true};
inline constexpr Endpoint TopupStatus{API::TopupStatus, M::Get, S::Manager, A::Plain};
inline constexpr Endpoint TopupByPhone{API::TopupRequest, M::Post, S::Frame, A::Plain};
inline constexpr Endpoint CashToCoin{API::CreditCoin, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint CoinToCash{API::RedeemeCoin, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint Withdraw{API::WithdrawRequest, M::Post, S::Manager, A::Envelope, true, true, true};
inline constexpr Endpoint WithdrawProcess{API::WithdrawProcess, M::Post, S::Manager, A::Envelope, true, true, true};
inline constexpr Endpoint CorrespondentList{API::correspondentList, M::Get, S::Frame, A::Envelope};
inline constexpr Endpoint AddToWalletAmount{API::addToWalletAmount, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint AddToWallet{API::addToWallet, M::Post, S::Frame, A::Plain};
inline constexpr Endpoint WalletToBankAmount{API::walletToBankAmount, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint WalletToBank{API::walletToBank, M::Post, S::Frame, A::Plain};
inline constexpr Endpoint StripeAmount{API::stripeAddToWalletAmount, M::Post, S::Frame, A::Envelope};
inline constexpr Endpoint StripeFromCard{API::stripeAddToWalletFromCard, M::Post, S::Frame, A::Envelope, true, false};
inline constexpr Endpoint PurchaseLeague{API::PurchaseLeague, M::Post, S::Manager, A::Envelope};
inline constexpr Endpoint PurchaseBet{API::PurchaseBet, M::Post, S::Manager, A::Envelope, true, true, true};

// Messaging gateway (its address is a setting).
inline constexpr Endpoint GatewayMessage{"", M::Post, S::Gateway, A::Plain};
}  // namespace endpoints
