// The server calls of APIManager that read a fixed record, and the bodies and
// queries of the generic ones. Every value put into an address is encoded.
#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/idempotency_key.h"
#include "client/api/log_redaction.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

namespace {
std::string E(std::string_view value) { return API::EncodeValue(value); }
std::string Text(float value) { return JSONNode(value).Value(); }
}  // namespace

// --- Authentication and account ---

void APIManager::LoginAuthRequest(const LoginInfo& loginInfo, OnAnswer<PlayerData> callback, OnFailed onFailed,
                                  std::string idempotencyKey, std::function<void()> onNoAnswer) {
  if (!aPIHandler.CanRequest(std::string(API::Login))) return;
  Body body = Fields({{"userName", loginInfo.userName},
                      {"password", loginInfo.password},
                      {"fcmToken", loginInfo.fcmToken},
                      {"uid", DeviceUid()},
                      {"loginType", "mobile"}});
  Send<PlayerData>(endpoints::LoginAuth, Build(endpoints::LoginAuth, "", std::move(body), std::move(idempotencyKey)),
                   std::move(callback), std::move(onFailed), std::move(onNoAnswer));
}

void APIManager::RegistrationAuthReuqest(const LoginInfo& userInfo, const std::string& confirmPass,
                                         const std::string& country, const std::string& /*birthday*/,
                                         const std::string& gender, const std::string& mobileNumber,
                                         OnAnswer<APIHandler::Response> callback, OnFailed onFailed) {
  Body body = Body::Form({{"userName", userInfo.userName},
                          {"password", userInfo.password},
                          {"confirmPassword", confirmPass},
                          {"countryOfRecidence", country},
                          {"gender", gender},
                          {"whatsapp", mobileNumber},
                          {"uid", DeviceUid()}});
  Send<APIHandler::Response>(endpoints::Registration, Build(endpoints::Registration, "", std::move(body)),
                             std::move(callback), std::move(onFailed));
}

void APIManager::CheckUserNameAvailability(const std::string& username, OnAnswer<UsernameVerification> callback,
                                           OnFailed onFailed) {
  Send<UsernameVerification>(endpoints::CheckUserName, Build(endpoints::CheckUserName, "/" + E(username)),
                             std::move(callback), std::move(onFailed));
}

void APIManager::CheckEmailNumber(const std::string& email, const std::string& mobile,
                                  OnAnswer<APIHandler::Response> onSuccess, OnFailed onFailed) {
  if (!aPIHandler.CanRequest(std::string(API::CheckEmailNumberAvailability))) return;
  ValuePairs pairs;
  if (!email.empty()) {
    pairs = {{"type", "Email"}, {"email", email}};
  } else if (!mobile.empty()) {
    pairs = {{"type", "Mobile"}, {"mobile", mobile}};
  }
  auto noAnswer = FailOnNoAnswer(onFailed);
  Send<APIHandler::Response>(endpoints::CheckEmailNumber, Build(endpoints::CheckEmailNumber, "", Fields(pairs)),
                             std::move(onSuccess), std::move(onFailed), std::move(noAnswer));
}

void APIManager::GetVerificationEmailRequest(const std::string& email, OnAnswer<APIHandler::Response> callback,
                                             OnFailed onFailed) {
  Send<APIHandler::Response>(endpoints::ResendVerificationEmail,
                             Build(endpoints::ResendVerificationEmail, "", Body::Form({{"email", email}})),
                             std::move(callback), std::move(onFailed));
}

void APIManager::ForgotPasswordRequest(const std::string& userName, const std::string& mobile,
                                       OnAnswer<APIHandler::Response> callback, OnFailed onFailed) {
  Send<APIHandler::Response>(endpoints::ForgotPassword,
                             Build(endpoints::ForgotPassword, "", Body::Form({{"userName", userName}, {"mobile", mobile}})),
                             std::move(callback), std::move(onFailed));
}

void APIManager::ResetPasswordRequest(const std::string& userName, const std::string& code, const std::string& password,
                                      const std::string& confirmPassword, OnAnswer<APIHandler::Response> callback,
                                      OnFailed onFailed) {
  Send<APIHandler::Response>(endpoints::ResetPassword,
                             Build(endpoints::ResetPassword, "",
                                   Body::Form({{"userName", userName},
                                               {"code", code},
                                               {"password", password},
                                               {"confirmPassword", confirmPassword}})),
                             std::move(callback), std::move(onFailed));
}

void APIManager::ForgotUserNameRequest(const std::string& mobile, OnAnswer<APIHandler::Response> callback,
                                       OnFailed onFailed) {
  Send<APIHandler::Response>(endpoints::ForgotUsername,
                             Build(endpoints::ForgotUsername, "", Body::Form({{"mobile", mobile}})), std::move(callback),
                             std::move(onFailed));
}

void APIManager::GetActivateAcountVerifacitionRequest() {
  SendDirect(endpoints::ActivateAccount, Build(endpoints::ActivateAccount, ""));
}

void APIManager::LogOut() {
  if (token.empty()) return;
  SendDirect(endpoints::Logout, Build(endpoints::Logout, ""));
}

void APIManager::UpdatePhone(const std::string& whatsapp, const std::string& mobile, OnAnswer<JSONNode> callback, OnFailed onFailed) {
  SendDirect(
      endpoints::UpdateMobile, Build(endpoints::UpdateMobile, "", Fields({{"whatsapp", whatsapp}, {"mobile", mobile}})),
      [callback, onFailed](const JSONNode& answer) {
        if (answer["status"].AsBool().value_or(false)) {
          if (callback) callback(answer);
        } else if (onFailed) {
          onFailed(answer["message"].Value());
        }
      },
      [onFailed] {
        if (onFailed) onFailed(Localize("Api.NoAnswer"));
      });
}

void APIManager::UploadData(const TextPairs& pairs, OnAnswer<APIHandler::Request> callback, OnFailed onFailed) {
  if (!aPIHandler.CanRequest(std::string(API::UploadData))) return;
  ValuePairs values(pairs.begin(), pairs.end());
  auto noAnswer = FailOnNoAnswer(onFailed);
  Send<APIHandler::Request>(endpoints::UploadData, Build(endpoints::UploadData, "", Fields(values)),
                            std::move(callback), std::move(onFailed), std::move(noAnswer));
}

void APIManager::UserVerification(const TextPairs& pairs, OnAnswer<APIHandler::Request> callback, OnFailed onFailed) {
  if (!aPIHandler.CanRequest(std::string(API::UserVerification))) return;
  ValuePairs values(pairs.begin(), pairs.end());
  auto noAnswer = FailOnNoAnswer(onFailed);
  Send<APIHandler::Request>(endpoints::UserVerification, Build(endpoints::UserVerification, "", Fields(values)),
                            std::move(callback), std::move(onFailed), std::move(noAnswer));
}

void APIManager::GetPlayersRequest() { SendDirect(endpoints::Players, Build(endpoints::Players, "")); }

void APIManager::GetFormationsData() { SendDirect(endpoints::Formations, Build(endpoints::Formations, "")); }

// --- Matches ---

void APIManager::CreateNewMatchRequest(const std::string& p1Name, const std::string& p2Name,
                                       const std::string& secretID, const std::string& roomName, bool isRematch,
                                       MatchType matchType, const std::string& gameId,
                                       OnAnswer<APIResponse::CreateMatchResponse> callback, OnFailed onFailed) {
  ValuePairs pairs = {{"playerOneUserName", p1Name}, {"playerTwoUserName", p2Name}, {"roomName", roomName},
                      {"isRematch", isRematch},      {"matchType", MatchTypeName(matchType)},
                      {"senderId", environment_.LocalPlayerId()}};
  pairs.emplace_back(matchType == MatchType::leagueGamePlay ? "leagueId" : "oneonone", gameId);
  pairs.emplace_back("secretID", secretID);
  Send<APIResponse::CreateMatchResponse>(endpoints::CreateNewMatch, Build(endpoints::CreateNewMatch, "", Fields(pairs)),
                                         std::move(callback), std::move(onFailed));
}

void APIManager::CallObserver(const std::string& url, const std::string& matchData, OnFailed onFailed) {
  SendRaw(endpoints::Observer, Build(endpoints::Observer, url, Body::Raw(matchData)), {}, std::move(onFailed));
}

APIManager::Body APIManager::MatchStateBody(MatchState state, int turn, int p1goal, int p2goal, float p1Duration,
                                            float p2Duration, float matchDuration) const {
  return Fields({{"matchId", environment_.CurrentMatchId()},
                 {"senderId", environment_.LocalPlayerId()},
                 {"p1Goal", p1goal},
                 {"p2Goal", p2goal},
                 {"p1Duration", p1Duration},
                 {"p2Duration", p2Duration},
                 {"matchDuration", matchDuration},
                 {"state", static_cast<int>(state)},
                 {"turn", turn}});
}

void APIManager::GetLastPlayedMatchDetails(const std::string& matchID, const std::string& tableId,
                                           OnAnswer<APIResponse::RecentMatch> callback, OnFailed onFailed) {
  environment_.ShowLoading("Widget.Loading.FetchingLastMatchResult", LoadingType::WaitingOpponent, "");
  Send<APIResponse::RecentMatch>(endpoints::LastPlayedMatch,
                                 Build(endpoints::LastPlayedMatch, "", Fields({{"matchId", matchID}, {"tableId", tableId}})),
                                 std::move(callback), std::move(onFailed));
}

std::string APIManager::GameHistoryQuery(const std::string& gameID, const std::string& playerName, int page,
                                         int limit) {
  std::string query = "?gameID=" + E(gameID) + "&playerName=" + E(playerName);
  if (page >= 0) query += "&page=" + std::to_string(page) + "&limit=" + std::to_string(limit);
  return query;
}

void APIManager::GetGameForTournamentRequest(std::int64_t tournament, OnAnswer<APIResponse::DatabaseID> callback,
                                             OnFailed onFailed) {
  environment_.ShowLoading("", LoadingType::Connection, "");
  Send<APIResponse::DatabaseID>(endpoints::GameForTournament,
                                Build(endpoints::GameForTournament, std::to_string(tournament)), std::move(callback),
                                std::move(onFailed));
}

void APIManager::PostLeaderBoardData(const std::string& winName, int p1Score, int p2Score, const std::string& p1Name,
                                     const std::string& p2Name, MatchType matchType, float matchDurationP1,
                                     float matchDurationP2, const std::string& leagueId) {
  Body body = Body::Form({{"winnerName", winName},
                          {"playerOneGoal", std::to_string(p1Score)},
                          {"playerTwoGoal", std::to_string(p2Score)},
                          {"roomName", environment_.CurrentRoomName()},
                          {"playerOneUserName", p1Name},
                          {"playerTwoUserName", p2Name},
                          {"matchType", std::string(MatchTypeName(matchType))},
                          {"playerOneMatchDuration", Text(matchDurationP1)},
                          {"playerTwoMatchDuration", Text(matchDurationP2)},
                          {"matchId", environment_.CurrentMatchId()},
                          {"leagueId", leagueId}});
  SendDirect(endpoints::UpdateLeaderboard, Build(endpoints::UpdateLeaderboard, "", std::move(body)));
}

// --- Leaderboards ---

void APIManager::GetLeaderboardData(MatchType, const std::string&, const std::string& by, const std::string& gameID,
                                    const std::string& country, OnAnswer<std::vector<LeaderboardData>> callback,
                                    OnFailed onFailed) {
  std::string query;
  if (!by.empty()) query += "sortBy=" + E(by);
  if (!gameID.empty()) query += "&gameId=" + E(gameID);
  if (!country.empty()) query += "&country=" + E(country);
  http::Request request = Build(endpoints::Leaderboard, query);
  dflog::Warning(request.url);
  // The leaderboard's one-in-flight gate opens again only on a callback: no answer is a failure too.
  auto onNoAnswer = FailWhenUnanswered(onFailed);
  Send<std::vector<LeaderboardData>>(endpoints::Leaderboard, std::move(request), std::move(callback),
                                     std::move(onFailed), std::move(onNoAnswer));
}

void APIManager::GetTournamentLeaderboard(MatchType matchType, const std::string& betType, const std::string& by,
                                          std::int64_t tournamentId, std::int64_t phaseId, std::int64_t groupId,
                                          OnAnswer<std::vector<LeaderboardData>> callback, OnFailed onFailed) {
  const std::string query = "sortBy=" + E(by) + "&gameType=" + std::string(MatchTypeName(matchType)) +
                            "&betType=" + E(betType) + "&tournamentId=" + std::to_string(tournamentId) +
                            "&phaseId=" + std::to_string(phaseId) + "&groupId=" + std::to_string(groupId);
  http::Request request = Build(endpoints::Leaderboard, query);
  dflog::Info(request.url);
  Send<std::vector<LeaderboardData>>(endpoints::Leaderboard, std::move(request), std::move(callback),
                                     std::move(onFailed));
}

void APIManager::GetPlayerStat() {
  SendDirect(endpoints::PlayerStat, Build(endpoints::PlayerStat, "sortBy=points&gameType=oneonone"));
}

void APIManager::GetLeaderboardPointsInfo() { SendDirect(endpoints::PointsInfo, Build(endpoints::PointsInfo, "")); }

// --- Cards, availability, prize pools and tables ---

std::string APIManager::OneOnOneCardsQuery(const std::string& betType, const std::string& playerId) {
  if (playerId.empty()) return "?betType=" + E(betType);
  return "?userName=" + E(playerId) + "&betType=" + E(betType);
}

void APIManager::GetOneOnOnCardsPWF(const std::string& gameId, OnAnswer<CardInfo> callback, OnFailed onFailed) {
  Send<CardInfo>(endpoints::CardForPWF, Build(endpoints::CardForPWF, E(gameId)), std::move(callback),
                 std::move(onFailed));
}

void APIManager::GetPrizePool(const std::string& leagueID, OnAnswer<int> callback, OnFailed onFailed) {
  SendRaw(
      endpoints::PrizePool, Build(endpoints::PrizePool, E(leagueID)),
      [callback](const JSONNode& data) {
        if (!callback) return;
        const auto amount = data["prizepoolAmount"].AsInt();
        if (!amount) throw RecordError("field 'prizepoolAmount': expected a whole number, got " + data.ToString());
        callback(*amount);
      },
      std::move(onFailed));
}

void APIManager::GetCheckPlayableTable(const std::string& tableId, OnAnswer<CheckPlayableResponse> callback,
                                       OnFailed onFailed) {
  Send<CheckPlayableResponse>(endpoints::PlayableTable, Build(endpoints::PlayableTable, E(tableId)),
                              std::move(callback), std::move(onFailed));
}

void APIManager::GetHighlightedTable(OnAnswer<std::vector<EventResponse>> callback, OnFailed onFailed) {
  Send<std::vector<EventResponse>>(endpoints::HighlightedTable, Build(endpoints::HighlightedTable, ""),
                                   std::move(callback), std::move(onFailed));
}

APIManager::Body APIManager::ChallengeCountsBody(const std::string& gameId) const {
  return Fields({{"Authorization", token}, {"Content-Type", "application/json"}, {"gameId", gameId}});
}

APIManager::Body APIManager::ListingBody(int limit, const std::string& page) {
  return Fields({{"limit", limit}, {"page", page}, {"status", "Active"}});
}

// --- Friends and challenges ---

void APIManager::AddPlayerFriendListRequest(const std::string& id,
                                            std::function<void(bool, const std::string&)> addFriendStatus) {
  SendDirect(endpoints::AddFriend, Build(endpoints::AddFriend, "", Body::Form({{"playerId", id}})),
             [this, addFriendStatus](const JSONNode& root) {
               if (addFriendStatus) addFriendStatus(root["status"].AsBool().value_or(false), message);
             });
}

void APIManager::AddFriend(const std::string& id, http::Completion onRequestFinished) {
  http::Request request = Build(endpoints::AddFriend, "", Body::Form({{"playerId", id}}));
  dflog::Info(api_log::DescribeRequest(request, true));
  http_.Send(std::move(request), std::move(onRequestFinished));
}

void APIManager::SearchAllPlayersRequest(const std::string& userName,
                                         std::function<void(bool, const JSONNode&)> checkPlayerSearchStatus) {
  SendDirect(endpoints::SearchPlayers, Build(endpoints::SearchPlayers, "", Body::Form({{"userName", userName}})),
             [checkPlayerSearchStatus](const JSONNode& root) {
               if (checkPlayerSearchStatus) checkPlayerSearchStatus(root["status"].AsBool().value_or(false), root);
             });
}

void APIManager::SearchPlayer(const std::string& username, http::Completion onRequestFinished) {
  http::Request request = Build(endpoints::SearchPlayers, "", Body::Form({{"userName", username}}));
  dflog::Info(api_log::DescribeRequest(request, true));
  http_.Send(std::move(request), std::move(onRequestFinished));
}

void APIManager::DeletePlayerFriendListRequest(const std::string& id, OnAnswer<std::string> callback,
                                               OnFailed onFailed) {
  Send<std::string>(endpoints::DeleteFriend, Build(endpoints::DeleteFriend, E(id)), std::move(callback),
                    std::move(onFailed));
}

void APIManager::SendChallengeReplyTo(const std::string& id, ChallengeStatus challengeStatus) {
  Body body = Body::Form({{"playerId", id}, {"challengeStatus", std::string(ChallengeStatusName(challengeStatus))}});
  SendDirect(endpoints::ChallengeReply, Build(endpoints::ChallengeReply, "", std::move(body)),
             [](const JSONNode& root) {
               dflog::Info("Challenge reply for " + root["data"]["playerId"].Value() + ": " +
                           root["data"]["challengeStatus"].Value());
             });
}

// --- Wallet ---

void APIManager::GetBalance(OnAnswer<Callback::Wallet> callback, OnFailed onFailed) {
  Send<Callback::Wallet>(endpoints::Balance, Build(endpoints::Balance, ""), std::move(callback), std::move(onFailed));
}

std::string APIManager::WithdrawQuery(const TextPairs& pairs) {
  auto it = std::find_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == "mobileNumber"; });
  return "?mobileNumber=" + E(it == pairs.end() ? std::string() : it->second);
}

void APIManager::GetCorrespondent(const std::string& country,
                                  OnAnswer<std::vector<APIHandler::Correspondent>> callback, OnFailed onFailed) {
  Send<std::vector<APIHandler::Correspondent>>(
      endpoints::CorrespondentList,
      Build(endpoints::CorrespondentList, E(country), Fields({{"correspondent", country}})), std::move(callback),
      std::move(onFailed));
}

// --- Entry purchases and shop ---

std::string APIManager::PurchaseKey(const std::string& purchase) {
  auto [it, fresh] = unansweredPurchases_.try_emplace(purchase);
  if (fresh) it->second = NewIdempotencyKey();
  return it->second;
}

void APIManager::PurchaseLeague(const std::string& leagueId, const std::string& fee, const std::string& paymentType,
                                OnAnswer<bool> callback, OnFailed onFailed) {
  const std::string purchase = "league\n" + leagueId + "\n" + fee + "\n" + paymentType;
  http::Request request =
      Build(endpoints::PurchaseLeague, "", Body::Form({{"mode", paymentType}, {"leagueId", leagueId}, {"amount", fee}}));
  request.SetHeader("Idempotency-Key", PurchaseKey(purchase));
  std::weak_ptr<bool> alive = alive_;
  auto answered = [this, alive, purchase] {
    if (!alive.expired()) PurchaseAnswered(purchase);
  };
  Send<bool>(
      endpoints::PurchaseLeague, std::move(request),
      [callback = std::move(callback), answered](bool done) {
        answered();
        if (callback) callback(done);
      },
      [onFailed = std::move(onFailed), answered](const std::string& reason) {
        answered();
        if (onFailed) onFailed(reason);
      });
}

void APIManager::PurchaseOneOnOne(const std::string& id, const std::string& fee, const std::string& paymentType,
                                  OnAnswer<Callback::OneOnOnePuchase> callback, OnFailed onFailed) {
  if (std::find(purchaseList.begin(), purchaseList.end(), id) != purchaseList.end()) {
    dflog::Error("The previous purchase of " + id + " is not done yet");
    if (onFailed) onFailed(Localize("Api.PurchaseProcessing"));
    return;
  }
  purchaseList.push_back(id);
  dflog::Info("Purchase of " + id + " by " + paymentType);
  // The pending mark goes with every outcome, so a refused or unanswered
  // purchase never blocks the next one. The mark is also released when the
  // request's handlers are dropped, for the outcomes that call none of them
  // (a duplicate log-in).
  std::weak_ptr<bool> alive = alive_;
  struct PendingMark {
    PendingMark(APIManager* m, std::weak_ptr<bool> a, std::string i) : manager(m), alive(std::move(a)), id(std::move(i)) {}
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;
    ~PendingMark() { Release(); }
    void Release() const {
      if (!alive.expired()) std::erase(manager->purchaseList, id);
    }
    APIManager* manager;
    std::weak_ptr<bool> alive;
    std::string id;
  };
  auto mark = std::make_shared<const PendingMark>(this, alive, id);
  auto release = [mark] { mark->Release(); };
  const std::string purchase = "bet\n" + id + "\n" + paymentType + "\n" + fee;
  auto answered = [this, alive, purchase] {
    if (!alive.expired()) PurchaseAnswered(purchase);
  };
  http::Request request = Build(endpoints::PurchaseBet, "", Body::Form({{"mode", paymentType}, {"gameId", id}, {"amount", fee}}));
  request.SetHeader("Idempotency-Key", PurchaseKey(purchase));
  Send<Callback::OneOnOnePuchase>(
      endpoints::PurchaseBet, std::move(request),
      [callback, release, answered](const Callback::OneOnOnePuchase& answer) {
        answered();
        if (callback) callback(answer);
        release();
      },
      [onFailed, release, answered](const std::string& reason) {
        answered();
        release();
        if (onFailed) onFailed(reason);
      },
      [this, alive, release] {
        release();
        if (!alive.expired()) aPIHandler.OnFailedConnectToBackend.Invoke();
      });
}

void APIManager::GetShopItem(const std::string&, OnAnswer<JSONNode>, OnFailed) {}

// --- Messaging gateway ---

http::Request APIManager::GetBaseWARequest() const { return Build(endpoints::GatewayMessage, _api.Wassenger); }

void APIManager::SendWAToGroup(const std::string& text, OnAnswer<JSONNode> callback, OnFailed onFailed) {
  Send<JSONNode>(endpoints::GatewayMessage,
                 Build(endpoints::GatewayMessage, _api.Wassenger,
                       Fields({{"group", settings_.wassengerGroupId}, {"message", text}})),
                 std::move(callback), std::move(onFailed));
}

void APIManager::SendWAToPhone(const std::string& phone, const std::string& text, OnAnswer<JSONNode> callback,
                               OnFailed onFailed) {
  Send<JSONNode>(endpoints::GatewayMessage,
                 Build(endpoints::GatewayMessage, _api.Wassenger, Fields({{"phone", phone}, {"message", text}})),
                 std::move(callback), std::move(onFailed));
}
