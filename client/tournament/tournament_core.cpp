/*
 * Owns the tournament client, the match hub and the handler, each created on first use, and drives
 * them from Update. EnsureLoggedIn gathers callers behind a single log-in. MatchStarted stores the
 * tournament id, arms the deadline and registers the end states; OnGameOver undoes the last two.
 * The stored id stays until HubOpened deletes it, which is how PendingHub can still name the
 * tournament after a restart.
 */
#include "client/tournament/tournament_core.h"

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stored_settings.h"
#include "platform/http/default_client.h"
#include "platform/log/log.h"
#include "platform/tournaments/http_tournament_client.h"

namespace {

// A static inside the function is built on first use, so a factory can be set no matter in which
// order other static objects are initialised.
std::function<std::unique_ptr<tournaments::TournamentClient>()>& Factory() {
  static std::function<std::unique_ptr<tournaments::TournamentClient>()> factory;
  return factory;
}

// The tournament service answers on the game server's host, beside its "/api".
std::string ServiceBase() {
  // The trailing slash has to go first: a base ending in "/api/" would otherwise not match "/api"
  // and would keep it.
  const GlobalSettings& g = GlobalSettings::Instance();
  std::string base = g.server == GlobalSettings::BACKEND::PROD ? g.PROD_SERVER_BASEURL : g.DEV_SERVER_BASEURL;
  if (base.ends_with("/")) base.pop_back();
  if (base.ends_with("/api")) base.resize(base.size() - 4);
  return base;
}

// Gives the client callbacks below a public way to complete the operation they hold.
class DoneOperation : public engine::AsyncOperation {
 public:
  void Finish() { Complete(); }
};

}  // namespace

void TournamentCore::SetClientFactory(std::function<std::unique_ptr<tournaments::TournamentClient>()> factory) {
  Factory() = std::move(factory);
}

// The factory is consulted only while client_ is empty; one set later does not replace a client
// already made.
tournaments::TournamentClient& TournamentCore::Client() {
  if (!client_) {
    if (Factory()) client_ = Factory()();
    else client_ = std::make_unique<tournaments::HttpTournamentClient>(std::shared_ptr<http::HttpClient>(http::MakeDefaultClient()));
  }
  return *client_;
}

TournamentMatchHub& TournamentCore::Hub() {
  if (!hub_) hub_ = std::make_unique<TournamentMatchHub>(Client());
  return *hub_;
}

MatchCallbackHandler& TournamentCore::Handler() {
  if (!handler_) {
    handler_ = std::make_unique<MatchCallbackHandler>(Client());
    // Reads client_ directly rather than through Client(), so asking for the id creates no client;
    // 0 stands for no known user.
    handler_->ownId = [this] { return client_ && client_->CurrentUser() ? client_->CurrentUser()->id : 0; };
    // The hub to come back to is kept before the session is asked for (also across a restart).
    handler_->onStartAsked = [](std::int64_t tournamentId) {
      PlayerSettings::Store().SetString(kCurrentIdKey, std::to_string(tournamentId));
      PlayerSettings::Store().Save();
    };
  }
  return *handler_;
}

void TournamentCore::JoinActiveMatch(const tournaments::Tournament& t) {
  if (!t.activeMatch) return;
  // Asking again for the match already joined changes nothing, while a different active match goes
  // on to JoinMatch.
  if (Hub().Joined() && Hub().JoinedMatchId() == t.activeMatch->id) return;
  dflog::Info("joining tournament match " + std::to_string(t.activeMatch->id) + " at its hub");
  Hub().JoinMatch(t, *t.activeMatch, &Handler());
}

void TournamentCore::Awake() {
  Singleton<TournamentCore>::Awake();
  GetRuntime().DontDestroyOnLoad(&Owner());
  TournamentBackend::Install(this);
}

void TournamentCore::OnDestroy() {
  // Withdraws the backend only if it is still this object, so one installed since then stays in
  // place.
  if (TournamentBackend::Current() == this) TournamentBackend::Install(nullptr);
}

// When already logged in, done runs before this returns; otherwise it waits in waiting_. Callers
// that come during a log-in are only queued, and one answer serves them all.
void TournamentCore::EnsureLoggedIn(std::function<void(bool)> done) {
  tournaments::TournamentClient& client = Client();
  if (client.IsLoggedIn()) return done(true);
  waiting_.push_back(std::move(done));
  if (loggingIn_) return;
  loggingIn_ = true;
  const auto finish = [this](bool ok) {
    loggingIn_ = false;
    // The list is moved out and loggingIn_ cleared before any callback runs, so a callback may
    // call EnsureLoggedIn again: it joins a fresh list and can start a new log-in instead of
    // changing the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& w : waiting) w(ok);
  };
  const GlobalSettings& g = GlobalSettings::Instance();
  tournaments::Settings settings;
  settings.gameId = g.server == GlobalSettings::BACKEND::PROD ? g.tournament_prodAppId : g.tournament_devAppId;
  settings.baseUrl = ServiceBase();
  engine::Ref<TournamentCore> self(this);
  client.Initialize(settings, [self, finish](bool initialised) {
    if (!self) return;
    if (!initialised) {
      dflog::Warning("Initialization failed");
      return finish(false);
    }
    const std::string nick = PlayerSettings::LocalPlayerID();
    dflog::Info("login to tournament as " + nick);
    self->Client().LoginCustom(true, nick, {{"token", APIManager::BareToken()}}, [finish](std::optional<tournaments::LoginResult> r) {
      // The answer's raw text may carry the token back: it is never logged.
      if (!r) {
        dflog::Warning("the tournament log-in had no answer");
        return finish(false);
      }
      // An answer that reports an error counts as a failure too, so the waiting callers get false.
      if (r->isError) dflog::Warning("Login to tournament failed, reason: " + r->message);
      finish(!r->isError);
    });
  });
}

bool TournamentCore::IsLoggedIn() const { return client_ && client_->IsLoggedIn(); }

std::shared_ptr<engine::AsyncOperation> TournamentCore::LoadTournamentList() {
  auto op = std::make_shared<DoneOperation>();
  // The operation completes whether or not the list could be loaded; the result is not passed on
  // to whoever waits for it.
  Client().LoadTournamentList([op](bool) { op->Finish(); });
  return op;
}

std::shared_ptr<engine::AsyncOperation> TournamentCore::LogOut() {
  auto op = std::make_shared<DoneOperation>();
  Client().Logout([op] { op->Finish(); });
  return op;
}

void TournamentCore::MatchStarted(std::int64_t tournamentId, std::int64_t deadlineUnix) {
  PlayerSettings::Store().SetString(kCurrentIdKey, std::to_string(tournamentId));
  PlayerSettings::Store().Save();
  deadline_ = deadlineUnix;
  inMatch_ = true;
  // A second start before OnGameOver must not register the same handlers twice; the new deadline
  // and id are still taken over.
  if (!watching_) {
    watching_ = true;
    GameStates::RegisterStates(GAME_STATE::GAMEOVER, CurrentState(this, &TournamentCore::OnGameOver));
    GameStates::RegisterStates(GAME_STATE::MATCHISSUE, CurrentState(this, &TournamentCore::OnMatchIssue));
  }
  dflog::Info("tournament match started; its deadline guard is at " + std::to_string(deadlineUnix));
}

// Unlike MatchStarted, this arms no deadline and registers no end states; it only marks play as
// under way and keeps the way back.
void TournamentCore::ReplayStarted(std::int64_t tournamentId) {
  PlayerSettings::Store().SetString(kCurrentIdKey, std::to_string(tournamentId));
  PlayerSettings::Store().Save();
  inMatch_ = true;
}

// Text that is no number or does not fit 64 bits makes stoll throw, and it is treated like a
// missing id.
std::optional<std::int64_t> TournamentCore::PendingHub() const {
  const std::string id = PlayerSettings::Store().GetString(kCurrentIdKey);
  if (id.empty()) return std::nullopt;
  try {
    return std::stoll(id);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void TournamentCore::HubOpened() {
  PlayerSettings::Store().DeleteKey(kCurrentIdKey);
  PlayerSettings::Store().Save();
}

void TournamentCore::EndMatchNow(const char* why) {
  // Disarmed before the early return, so the guard cannot report a match whose result is already
  // on screen.
  deadline_.reset();
  const UI_Manager* ui = UI_Manager::Instance();
  if ((ui && ui->OpenPage == Page_ID::WinLossScreen) || GameStates::currentState == GAME_STATE::MATCHFINISH) return;
  dflog::Info(std::string("tournament match ended: ") + why);
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHFINISH);
}

// The client is polled first, then the handler and the hub tick with the same unscaled time, which
// a changed time scale does not affect. Both must exist before either ticks.
void TournamentCore::Update() {
  if (client_) client_->Poll();
  if (hub_ && handler_) {
    const double seconds = engine::Time::UnscaledDeltaTime();
    handler_->Tick(seconds);
    hub_->Tick(seconds);
  }
  // Armed from the match's start. The room service ends the game there by its own clock, the
  // same time-out on both phones; an end sent from here would be this player's forfeit.
  if (deadline_ && client_ && GameStates::currentState == GAME_STATE::STARTMATCH && client_->ServerUtcNow() >= *deadline_) {
    // Clearing the deadline makes this a single log entry; otherwise it would be written on every
    // later frame of the match.
    deadline_.reset();
    dflog::Info("tournament match reached its deadline guard; the server ends the game");
  }
}

// The end states stay registered here; OnGameOver is what removes them.
void TournamentCore::OnMatchIssue() { EndMatchNow("a match issue"); }

// The match scene itself loads the tournament scene (PlayingMatch); nothing is submitted:
// the server settled the match from its room's inputs.
void TournamentCore::OnGameOver() {
  deadline_.reset();
  if (hub_) hub_->LeaveMatch();
  // Lets the next MatchStarted register again. inMatch_ is left set until BackInTournamentScene
  // clears it.
  watching_ = false;
  GameStates::UnregisterStates(GAME_STATE::GAMEOVER, CurrentState(this, &TournamentCore::OnGameOver));
  GameStates::UnregisterStates(GAME_STATE::MATCHISSUE, CurrentState(this, &TournamentCore::OnMatchIssue));
  dflog::Info("OnGameOver tournament match");
}
