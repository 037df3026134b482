#pragma once
// The one component through which every call to the game server passes. Each
// operation builds its request from the endpoint table, sends it through the
// HTTP client and hands the answer, read as the record the caller asked for,
// to the caller's success or failure callback on the main loop.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/api/api.h"
#include "client/api/api_environment.h"
#include "client/api/api_handler.h"
#include "client/api/api_records.h"
#include "client/api/endpoint.h"
#include "client/api/player_data.h"
#include "client/api/result_outbox.h"
#include "client/services/client_context.h"
#include "client/services/singleton.h"
#include "platform/http/http_client.h"
#include "client/services/localized_text.h"

// Text pairs in the caller's order; every value is sent as a JSON string.
using TextPairs = std::vector<std::pair<std::string, std::string>>;
// Pairs whose values keep their own JSON kind.
using ValuePairs = std::vector<std::pair<std::string, JSONNode>>;

class APIManager : public Singleton<APIManager> {
  // Set up first: the HTTP client and environment a default manager owns.
  std::unique_ptr<http::HttpClient> ownedClient_;
  std::unique_ptr<class EngineApiEnvironment> ownedEnvironment_;

 public:
  static constexpr const char* kObjectName = "APIManager";
  using MatchEndData = ::MatchEndData;

  struct Body {
    enum class Kind { None, Json, Form, Raw };
    Kind kind = Kind::None;
    JSONNode json;
    http::FormFields form;
    std::string raw;
    static Body Json(JSONNode node) { return {Kind::Json, std::move(node), {}, {}}; }
    static Body Form(http::FormFields fields) { return {Kind::Form, {}, std::move(fields), {}}; }
    static Body Raw(std::string text) { return {Kind::Raw, {}, {}, std::move(text)}; }
  };

  // Set-up: the server environment comes from the settings record. The default
  // manager sends through its own curl client (polled in its Update) and keeps
  // the session in the engine's stored settings.
  APIManager();
  APIManager(http::HttpClient& client, ApiEnvironment& environment,
             const GlobalSettings& settings = GlobalSettings::Instance());
  ~APIManager() override;
  APIManager(const APIManager&) = delete;
  APIManager& operator=(const APIManager&) = delete;

  ApiEnvironment& Environment() const { return environment_; }

  // The "Authorization" value: "b " and the player token after a log-in.
  struct State {
    std::string token;
    std::string _publicIP;
    std::uint64_t sessionEpoch = 0;
  };
  static inline std::string& token = ClientContext::Part<State>().token;
  static inline std::string& _publicIP = ClientContext::Part<State>()._publicIP;
  static void SetToken(std::string value);  // also keeps it out of every log line
  static void ResetToken();
  // Counts the sessions: a new token, a reset, or a log-in sent.
  static inline std::uint64_t& sessionEpoch = ClientContext::Part<State>().sessionEpoch;
  // The token without its "b " scheme (the tournament backend's log-in takes it so).
  static std::string BareToken() { return token.starts_with("b ") ? token.substr(2) : token; }

  // Every request gives up after these; a time-out is a missing answer.
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // A longer answer is refused unread (a clear failure, not a frozen frame).
  std::size_t maxAnswerBytes = http::kDefaultMaxAnswerBytes;

  API _api;
  APIHandler aPIHandler;
  std::string message;                    // "message" of the last direct-handler answer
  std::vector<std::string> purchaseList;  // game ids whose purchase is in flight

  // Requests of each shape; every one reads the token as it is built.
  http::Request GetBasicRequest(std::string_view address, http::Method method) const;
  http::Request Build(const Endpoint& endpoint, const std::string& suffix) const;
  http::Request Build(const Endpoint& endpoint, const std::string& suffix, Body body,
                      std::string idempotencyKey = {}) const;

  // --- Authentication and account ---
  // `idempotencyKey`: the log-in attempt's key, reused when the same attempt is re-sent.
  void LoginAuthRequest(const LoginInfo& loginInfo, OnAnswer<PlayerData> callback, OnFailed onFailed,
                        std::string idempotencyKey = {}, std::function<void()> onNoAnswer = {});
  void RegistrationAuthReuqest(const LoginInfo& userInfo, const std::string& confirmPass,
                               const std::string& country, const std::string& birthday, const std::string& gender,
                               const std::string& mobileNumber, OnAnswer<APIHandler::Response> callback,
                               OnFailed onFailed);
  void CheckUserNameAvailability(const std::string& username, OnAnswer<UsernameVerification> callback,
                                 OnFailed onFailed);
  void CheckEmailNumber(const std::string& email, const std::string& mobile,
                        OnAnswer<APIHandler::Response> onSuccess, OnFailed onFailed);
  void GetVerificationEmailRequest(const std::string& email, OnAnswer<APIHandler::Response> callback,
                                   OnFailed onFailed);
  // Recovery with what registration took: a reset code to the registered number, the
  // code and a new password, the user name sent to the number.
  void ForgotPasswordRequest(const std::string& userName, const std::string& mobile, OnAnswer<APIHandler::Response> callback,
                             OnFailed onFailed);
  void ResetPasswordRequest(const std::string& userName, const std::string& code, const std::string& password,
                            const std::string& confirmPassword, OnAnswer<APIHandler::Response> callback, OnFailed onFailed);
  void ForgotUserNameRequest(const std::string& mobile, OnAnswer<APIHandler::Response> callback, OnFailed onFailed);
  void GetActivateAcountVerifacitionRequest();
  template <typename T>
  void MobileVerification(const TextPairs& pairs, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::MobileVerification, Build(endpoints::MobileVerification, "", KeyedPairs(pairs)), callback, onFailed);
  }
  template <typename T>
  void VerifyMobileNumber(const TextPairs& pairs, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::VerifyMobileNumber, Build(endpoints::VerifyMobileNumber, "", KeyedPairs(pairs)), callback, onFailed);
  }
  // The answer goes to the log only; the callbacks are not called.
  // Ends this session on the server (the token is refused afterwards); nothing waits for the answer.
  void LogOut();
  // The contact (WhatsApp) number and the registered mobile; `callback` on the server's yes,
  // `onFailed` with its reason, or when it did not answer.
  void UpdatePhone(const std::string& whatsapp, const std::string& mobile, OnAnswer<JSONNode> callback = {},
                   OnFailed onFailed = {});
  void UploadData(const TextPairs& pairs, OnAnswer<APIHandler::Request> callback, OnFailed onFailed);
  void UserVerification(const TextPairs& pairs, OnAnswer<APIHandler::Request> callback, OnFailed onFailed);
  template <typename T>
  void GetPlayerProfile(const std::string& matchType, OnAnswer<T> callback, OnFailed onFailed) {
    environment_.ShowLoading("", LoadingType::Connection, "");
    Send<T>(endpoints::PlayerProfile, Build(endpoints::PlayerProfile, API::EncodeValue(matchType)), callback, onFailed);
  }
  void GetPlayersRequest();
  void GetFormationsData();

  // --- Matches ---
  void CreateNewMatchRequest(const std::string& p1Name, const std::string& p2Name, const std::string& secretID,
                             const std::string& roomName, bool isRematch, MatchType matchType,
                             const std::string& gameId, OnAnswer<APIResponse::CreateMatchResponse> callback,
                             OnFailed onFailed = {});
  void CallObserver(const std::string& url, const std::string& matchData, OnFailed onFailed);
  template <typename T>
  void UpdateMatchState(MatchState state, int turn, int p1goal, int p2goal, float p1Duration, float p2Duration,
                        float matchDuration, OnAnswer<T> callback) {
    Send<T>(endpoints::UpdateMatchState,
            Build(endpoints::UpdateMatchState, "",
                  MatchStateBody(state, turn, p1goal, p2goal, p1Duration, p2Duration, matchDuration)),
            callback, {});
  }
  // Kept on disk until the server has answered; see ResultOutbox.
  template <typename T>
  void UpdateOneOnOneResultRequest(const MatchEndData& matchData, OnAnswer<T> callback, OnFailed onFailed = {}) {
    SubmitResult(matchData, [callback](const JSONNode& data) { if (callback) callback(ReadRecord<T>(data)); }, onFailed);
  }
  // Sends every kept result again (after each log-in, and on a timer after a miss).
  void ResendPendingResults();
  ResultOutbox& Outbox() { return outbox_; }

  void GetLastPlayedMatchDetails(const std::string& matchID, const std::string& tableId,
                                 OnAnswer<APIResponse::RecentMatch> callback, OnFailed onFailed);
  template <typename T>
  void GetGameHistory(const std::string& gameID, int pageId, int limitPage, const std::string& playerName,
                      OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::GameHistory, Build(endpoints::GameHistory, GameHistoryQuery(gameID, playerName, pageId, limitPage)),
            callback, onFailed);
  }
  template <typename T>
  void GetGameHistory(const std::string& gameID, const std::string& playerName, OnAnswer<T> callback,
                      OnFailed onFailed) {
    Send<T>(endpoints::GameHistory, Build(endpoints::GameHistory, GameHistoryQuery(gameID, playerName, -1, -1)),
            callback, onFailed);
  }
  void GetGameForTournamentRequest(std::int64_t tournament, OnAnswer<APIResponse::DatabaseID> callback,
                                   OnFailed onFailed);
  void PostLeaderBoardData(const std::string& winName, int p1Score, int p2Score, const std::string& p1Name,
                           const std::string& p2Name, MatchType matchType, float matchDurationP1,
                           float matchDurationP2, const std::string& leagueId);

  // --- Leaderboards ---
  void GetLeaderboardData(MatchType matchType, const std::string& betType, const std::string& by,
                          const std::string& gameID, const std::string& country,
                          OnAnswer<std::vector<LeaderboardData>> callback, OnFailed onFailed);
  void GetTournamentLeaderboard(MatchType matchType, const std::string& betType, const std::string& by,
                                std::int64_t tournamentId, std::int64_t phaseId, std::int64_t groupId,
                                OnAnswer<std::vector<LeaderboardData>> callback, OnFailed onFailed);
  template <typename T>
  void GetTournamentMatchStats(std::int64_t tournamentId, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::MatchStats,
            Build(endpoints::MatchStats, "", Body::Form({{"tournamentId", std::to_string(tournamentId)}})), callback,
            onFailed);
  }
  void GetPlayerStat();
  void GetLeaderboardPointsInfo();

  // --- Cards, availability, prize pools and tables ---
  template <typename T>
  void GetLeagueCards(OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::LeagueCards, Build(endpoints::LeagueCards, ""), callback, onFailed);
  }
  template <typename T>
  void GetOneOnOnCards(OnAnswer<T> callback, OnFailed onFailed, const std::string& betType,
                       const std::string& playerId) {
    Send<T>(endpoints::OneOnOneCards, Build(endpoints::OneOnOneCards, OneOnOneCardsQuery(betType, playerId)), callback,
            onFailed, FailWhenUnanswered(onFailed));
  }
  void GetOneOnOnCardsPWF(const std::string& gameId, OnAnswer<CardInfo> callback, OnFailed onFailed);
  template <typename T>
  void GetOneOnOneAvailabilityRequest(const std::string& gameID, OnAnswer<T> callback, OnFailed onFailed) {
    environment_.ShowLoading("Widget.Loading.CheckingTicket", LoadingType::WaitingOpponent, "");
    Send<T>(endpoints::BetAvailability, Build(endpoints::BetAvailability, API::EncodeValue(gameID)), callback, onFailed,
            FailWhenUnanswered(onFailed));
  }
  template <typename T>
  void GetLeagueAvailabilityRequest(const std::string& leagueID, OnAnswer<T> callback) {
    environment_.ShowLoading("Widget.Loading.CheckingTicket", LoadingType::WaitingOpponent, "");
    Send<T>(endpoints::LeagueAvailability, Build(endpoints::LeagueAvailability, API::EncodeValue(leagueID)), callback,
            {});
  }
  void GetPrizePool(const std::string& leagueID, OnAnswer<int> callback, OnFailed onFailed);
  void GetCheckPlayableTable(const std::string& tableId, OnAnswer<CheckPlayableResponse> callback, OnFailed onFailed);
  void GetHighlightedTable(OnAnswer<std::vector<EventResponse>> callback, OnFailed onFailed);
  template <typename T>
  void CheckChallengeCounts(const std::string& gameId, OnAnswer<T> onSuccess, OnFailed onFailed) {
    Send<T>(endpoints::ChallengeCounts, Build(endpoints::ChallengeCounts, "", ChallengeCountsBody(gameId)), onSuccess,
            onFailed);
  }
  template <typename T>
  void GetChillZones(int limit, const std::string& page, OnAnswer<T> callback, OnFailed onFailed = {}) {
    Send<T>(endpoints::ChillZones, Build(endpoints::ChillZones, "", ListingBody(limit, page)), callback, onFailed,
            FailWhenUnanswered(onFailed));
  }
  template <typename T>
  void GetBrands(int limit, const std::string& page, OnAnswer<T> callback) {
    Send<T>(endpoints::Brands, Build(endpoints::Brands, "", ListingBody(limit, page)), callback, {});
  }

  // --- Friends and challenges ---
  template <typename T>
  void GetAllFriendsRequest(OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::AllFriends, Build(endpoints::AllFriends, ""), callback, onFailed);
  }
  template <typename T>
  void SearchAllFriendsRequest(const std::string& userName, OnAnswer<T> callback, OnFailed onFailed) {
    environment_.ShowLoading("Widget.Loading.FetchingFriends", LoadingType::Connection, "");
    Send<T>(endpoints::SearchFriends, Build(endpoints::SearchFriends, "", Body::Form({{"userName", userName}})),
            callback, onFailed);
  }
  // `addFriendStatus` gets the answer's "status" and "message" (the search-result store).
  void AddPlayerFriendListRequest(const std::string& id, std::function<void(bool, const std::string&)> addFriendStatus);
  void AddFriend(const std::string& id, http::Completion onRequestFinished);
  // `checkPlayerSearchStatus` gets the answer's "status" and the whole answer.
  void SearchAllPlayersRequest(const std::string& userName,
                               std::function<void(bool, const JSONNode&)> checkPlayerSearchStatus);
  void SearchPlayer(const std::string& username, http::Completion onRequestFinished);
  void DeletePlayerFriendListRequest(const std::string& id, OnAnswer<std::string> callback, OnFailed onFailed);
  void SendChallengeReplyTo(const std::string& id, ChallengeStatus challengeStatus);

  // --- Wallet ---
  void GetBalance(OnAnswer<Callback::Wallet> callback, OnFailed onFailed);
  template <typename T>
  void GetWalletTransaction(OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::Transactions, Build(endpoints::Transactions, ""), callback, onFailed);
  }
  template <typename T>
  void GetCoinTransaction(const std::string& coinID, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::Transactions,
            Build(endpoints::Transactions, "&walletType=coinWallet&brandId=" + API::EncodeValue(coinID)), callback,
            onFailed);
  }
  template <typename T>
  void GetTopupStatus(int id, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::TopupStatus, Build(endpoints::TopupStatus, std::to_string(id)), callback, onFailed);
  }
  template <typename T>
  void TopupByPhone(const ValuePairs& pairs, OnAnswer<T> callback, OnFailed onFailed, std::string idempotencyKey = {}) {
    Send<T>(endpoints::TopupByPhone, Build(endpoints::TopupByPhone, "", Fields(pairs), std::move(idempotencyKey)), callback,
            onFailed);
  }
  template <typename T>
  void ConvertCashToCoin(const std::string& coinID, double amount, OnAnswer<T> callback, OnFailed onFailed,
                         std::string idempotencyKey = {}) {
    Send<T>(endpoints::CashToCoin,
            Build(endpoints::CashToCoin, "", Fields({{"brandId", coinID}, {"amount", amount}}), std::move(idempotencyKey)),
            callback, onFailed);
  }
  template <typename T>
  void ConvertCoinToCash(const std::string& coinID, double amount, OnAnswer<T> callback, OnFailed onFailed,
                         std::string idempotencyKey = {}) {
    Send<T>(endpoints::CoinToCash,
            Build(endpoints::CoinToCash, "", Fields({{"brandId", coinID}, {"amount", amount}}), std::move(idempotencyKey)),
            callback, onFailed);
  }
  template <typename T>
  void WithdrawRequest(const TextPairs& pairs, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::Withdraw, Build(endpoints::Withdraw, WithdrawQuery(pairs), KeyedPairs(pairs)), callback, onFailed);
  }
  template <typename T>
  void WithdrawProcess(const TextPairs& pairs, OnAnswer<T> callback, OnFailed onFailed, std::string idempotencyKey = {}) {
    Send<T>(endpoints::WithdrawProcess, Build(endpoints::WithdrawProcess, "", KeyedPairs(pairs, std::move(idempotencyKey))),
            callback, onFailed);
  }
  void GetCorrespondent(const std::string& country, OnAnswer<std::vector<APIHandler::Correspondent>> callback,
                        OnFailed onFailed);
  template <typename T>
  void AddToWalletAmount(const JSONNode& amount, const std::string& correspondent, OnAnswer<T> callback,
                         OnFailed onFailed) {
    Send<T>(endpoints::AddToWalletAmount,
            Build(endpoints::AddToWalletAmount, "", Fields({{"amount", amount}, {"correspondent", correspondent}})),
            callback, onFailed);
  }
  template <typename T>
  void AddToWallet(const JSONNode& amount, const std::string& correspondent, const std::string& phoneNumber,
                   OnAnswer<T> callback, OnFailed onFailed, std::string idempotencyKey = {}) {
    Send<T>(endpoints::AddToWallet,
            Build(endpoints::AddToWallet, "",
                  Fields({{"amount", amount}, {"correspondent", correspondent}, {"phoneNumber", phoneNumber}}),
                  std::move(idempotencyKey)),
            callback, onFailed);
  }
  template <typename T>
  void WalletToBankAmount(const JSONNode& amount, const std::string& correspondent, OnAnswer<T> callback,
                          OnFailed onFailed) {
    Send<T>(endpoints::WalletToBankAmount,
            Build(endpoints::WalletToBankAmount, "", Fields({{"amount", amount}, {"correspondent", correspondent}})),
            callback, onFailed);
  }
  template <typename T>
  void WalletToBank(const JSONNode& amount, const std::string& correspondent, const std::string& phoneNumber,
                    OnAnswer<T> callback, OnFailed onFailed, std::string idempotencyKey = {}) {
    Send<T>(endpoints::WalletToBank,
            Build(endpoints::WalletToBank, "",
                  Fields({{"amount", amount}, {"correspondent", correspondent}, {"phoneNumber", phoneNumber}}),
                  std::move(idempotencyKey)),
            callback, onFailed);
  }
  template <typename T>
  void StripeAddToWalletAmount(const std::string& amount, OnAnswer<T> callback, OnFailed onFailed) {
    Send<T>(endpoints::StripeAmount, Build(endpoints::StripeAmount, "", Fields({{"amount", amount}})), callback,
            onFailed);
  }
  template <typename T>
  void StripeAddToWalletFromCard(int amount, int stripeCharges, int amountAfterCharges, double finalAmount,
                                 const std::string& cardNumber, const std::string& expMonth,
                                 const std::string& expYear, const std::string& cvc, OnAnswer<T> callback,
                                 OnFailed onFailed, std::string idempotencyKey = {}) {
    Send<T>(endpoints::StripeFromCard,
            Build(endpoints::StripeFromCard, "",
                  Fields({{"amount", amount}, {"stripeCharges", stripeCharges},
                          {"amountAfterCharges", amountAfterCharges}, {"finalAmount", finalAmount},
                          {"cardNumber", cardNumber}, {"expMonth", expMonth}, {"expYear", expYear}, {"cvc", cvc}}),
                  std::move(idempotencyKey)),
            callback, onFailed);
  }

  // --- Entry purchases and shop ---
  // Every purchase carries an "Idempotency-Key". A purchase whose answer never
  // came (the server may have charged it) keeps its key, and the same purchase
  // asked again sends it again, so the server answers the first outcome instead
  // of charging twice. Any answer, success or refusal, frees the key.
  // `paymentType` names the wallet the card says it is paid from ("wallet", "coinWallet"):
  // the server refuses an entry asked from another.
  void PurchaseLeague(const std::string& leagueId, const std::string& fee, const std::string& paymentType,
                      OnAnswer<bool> callback, OnFailed onFailed);
  // While a purchase of the same game is pending, another only reports "purchase is processing".
  void PurchaseOneOnOne(const std::string& id, const std::string& fee, const std::string& paymentType,
                        OnAnswer<Callback::OneOnOnePuchase> callback, OnFailed onFailed);
  // The payment type of a card by its "walletType" (a card naming none is paid from the wallet).
  static std::string PaymentType(const std::string& walletType) { return walletType.empty() ? "wallet" : walletType; }
  // No shop items are served: nothing is sent and neither callback runs.
  void GetShopItem(const std::string& brand, OnAnswer<JSONNode> callback, OnFailed onFailed);

  // --- Messaging gateway ---
  http::Request GetBaseWARequest() const;
  void SendWAToGroup(const std::string& message, OnAnswer<JSONNode> callback, OnFailed onFailed);
  void SendWAToPhone(const std::string& phone, const std::string& message, OnAnswer<JSONNode> callback,
                     OnFailed onFailed);

  // Duplicate log-in, manager path (direct handlers).
  static std::uint64_t SessionFor(const Endpoint& endpoint);
  bool AlreadyLoggedIn(std::string_view body);
  bool AlreadyLoggedIn(std::string_view body, const JSONNode* parsed);
  void HideLoading();

  // For calls other subsystems build themselves. SendRequest: a frame request
  // to `url` (fields as one JSON object with a fresh "idempotentKey"; none: no
  // body); WaitForResponse: sends `request` as it is. Both answer through the frame.
  template <typename T>
  void SendRequest(const std::string& url, const ValuePairs& fields, http::Method method, OnAnswer<T> callback,
                   OnFailed onFailed, bool defaultResponse) {
    const Endpoint endpoint{"", method, Shape::Frame, defaultResponse ? Answering::Envelope : Answering::Plain};
    Send<T>(endpoint, fields.empty() ? Build(endpoint, url) : Build(endpoint, url, Fields(fields)), callback, onFailed);
  }
  template <typename T>
  void WaitForResponse(http::Request request, OnAnswer<T> onResponse, OnFailed onFailed, bool defaultResponse,
                       bool mustResponse, bool logBody = true) {
    const Endpoint endpoint{"", request.method, Shape::Manager,
                            defaultResponse ? Answering::Envelope : Answering::Plain, mustResponse, logBody};
    Send<T>(endpoint, std::move(request), onResponse, onFailed);
  }

  // No answer at all reported as a failure, for callers that wait for one (a gate, a flag).
  static std::function<void()> FailWhenUnanswered(const OnFailed& onFailed) {
    if (!onFailed) return {};
    return [onFailed] { onFailed(Localize("Api.NoAnswer")); };
  }

  // Sends a built request and handles its answer in the frame.
  template <typename T>
  void Send(const Endpoint& endpoint, http::Request request, OnAnswer<T> callback, OnFailed onFailed,
            std::function<void()> onNoAnswer = {}) {
    SendRaw(endpoint, std::move(request),
            [callback](const JSONNode& node) {
              T value = ReadRecord<T>(node);
              if (callback) callback(value);
            },
            std::move(onFailed), std::move(onNoAnswer));
  }
  void SendRaw(const Endpoint& endpoint, http::Request request, APIHandler::Deliver deliver, OnFailed onFailed,
               std::function<void()> onNoAnswer = {});

 protected:
  // A default manager polls its own client in the frame's network step.
  void Awake() override;
  void OnDestroy() override;

 private:
  using Then = std::function<void(const JSONNode&)>;
  void SetUp();
  // `unanswered` runs when no readable answer came (none: only logged).
  void SendDirect(const Endpoint& endpoint, http::Request request, Then then = {}, std::function<void()> unanswered = {});
  void SubmitResult(const MatchEndData& matchData, APIHandler::Deliver deliver, OnFailed onFailed,
                    bool background = false);
  void ScheduleResend();
  // For calls whose page shows every failure itself: a missing answer is still
  // the backend's failure, and the caller hears it too (not only in the splash).
  std::function<void()> FailOnNoAnswer(OnFailed onFailed);

  // The key of a purchase (a retry of an unanswered one gets the same key), and its release on an answer.
  std::string PurchaseKey(const std::string& purchase);
  void PurchaseAnswered(const std::string& purchase) { unansweredPurchases_.erase(purchase); }
  // `key` names the user action (a retry sends it again); none: a fresh one.
  Body KeyedPairs(const TextPairs& pairs, std::string key = {}) const;
  static Body Fields(const ValuePairs& pairs);
  Body MatchStateBody(MatchState state, int turn, int p1goal, int p2goal, float p1Duration, float p2Duration,
                      float matchDuration) const;
  Body ChallengeCountsBody(const std::string& gameId) const;
  static Body ListingBody(int limit, const std::string& page);
  static std::string GameHistoryQuery(const std::string& gameID, const std::string& playerName, int page, int limit);
  static std::string OneOnOneCardsQuery(const std::string& betType, const std::string& playerId);
  static std::string WithdrawQuery(const TextPairs& pairs);
  std::string DeviceUid() const;

  http::HttpClient& http_;
  ApiEnvironment& environment_;
  const GlobalSettings& settings_;
  ResultOutbox outbox_;
  int resendAttempts_ = 0;
  bool resendScheduled_ = false;
  std::vector<std::pair<int, int>> subscriptions_;
  engine::ListenerId connectionFailedSubscription_ = 0;
  engine::ListenerId pollListener_ = 0;
  std::map<std::string, std::string> unansweredPurchases_;  // purchase -> its idempotency key
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
