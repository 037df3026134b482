/*
 * Turns calls on the client into HTTP requests and their JSON answers into records, cached lists
 * and callbacks. Reads go through Call; actions go through Act, which posts by way of Call and
 * folds the outcome into an Answer. Replays and pictures build their own requests, because their
 * bodies are raw bytes and not JSON. Initialize has to come first, since it sets the base address,
 * and LoginCustom next, since it sets the token that later requests carry. Tournaments, replays
 * and pictures stay in members, so the lookups answer from memory without a request.
 */
#include "platform/tournaments/http_tournament_client.h"

#include <charconv>

#include "platform/http/url.h"
#include "platform/log/log.h"

namespace tournaments {

namespace {

using Json = nlohmann::json;

// Int arguments such as a phase or a page widen to 64 bits, so one helper writes every number that
// goes into an address.
std::string Id(std::int64_t v) { return http::PercentEncode(std::to_string(v)); }

// Folds the HTTP status and the body into one Answer. Without a JSON object the code is "network"
// for status 0 and "other" for the rest: a 502 with an HTML page gives "other" and "The tournament
// server answered 502".
Answer AnswerOf(long status, const Json* body) {
  Answer a;
  if (!body || !body->is_object()) {
    a.code = status == 0 ? "network" : "other";
    a.message = status == 0 ? "The tournament server cannot be reached" : "The tournament server answered " + std::to_string(status);
    return a;
  }
  // Success is the body's own "status" flag, not the HTTP status: a 200 with {"status":false} is a
  // refusal, with code "other" if the body names none.
  a.ok = body->value("status", false) == true;
  a.code = body->value("code", std::string(a.ok ? "ok" : "other"));
  a.message = body->value("message", std::string());
  // A missing "data" becomes an empty object, so handlers can ask it for keys without a null
  // check.
  a.data = body->contains("data") ? (*body)["data"] : Json::object();
  return a;
}

}  // namespace

// The last '#' splits, so a nick may hold one itself: "a#b#12" gives {"a#b", 12}.
std::optional<std::pair<std::string, std::int64_t>> SplitNickHash(std::string_view text) {
  const std::size_t at = text.rfind('#');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return std::nullopt;
  std::int64_t hash = 0;
  const std::string_view digits = text.substr(at + 1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hash);
  // Three ways to fail: no number or one too large for 64 bits (`ec`), something left after the
  // digits as in "ann#12x" (`end` stops early), and zero or a negative number as in "ann#-3".
  if (ec != std::errc() || end != digits.data() + digits.size() || hash <= 0) return std::nullopt;
  return std::make_pair(std::string(text.substr(0, at)), hash);
}

// Lower case is refused and not converted: "AB12CD" passes, "ab12cd" does not.
bool IsPartyCode(std::string_view code) {
  if (code.size() != 6) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

HttpTournamentClient::HttpTournamentClient(std::shared_ptr<http::HttpClient> http) : http_(std::move(http)) {}

// Sends one request and hands `done` the status and the parsed body: (0, null) when the request
// did not finish, (status, null) when the body is not JSON. `body` is written out before Send, so
// it need only live for this call. The answer's handler uses `this`, so the client must still
// exist when it runs.
void HttpTournamentClient::Call(http::Method method, const std::string& path, const Json* body, JsonDone done) {
  http::Request r;
  r.method = method;
  r.url = settings_.baseUrl + path;
  // The token is read here, as the request is built; LoginCustom therefore stores it before it
  // calls.
  if (!token_.empty()) r.SetHeader("Authorization", "b " + token_);
  if (body) {
    r.SetHeader("Content-Type", "application/json");
    r.SetBody(body->dump());
  }
  http_->Send(std::move(r), [this, done = std::move(done)](const http::Response& response) {
    if (!response.Finished()) return done(0, nullptr);
    // The last argument turns exceptions off: a malformed body gives a discarded value, which is
    // passed on as null below.
    const Json j = Json::parse(response.body, nullptr, false);
    // Each level is tested before it is indexed, since "data" may be missing or a list and a const
    // lookup of an absent key is undefined. The clock is set before `done`, so the handler already
    // sees the new time.
    if (j.is_object() && j.contains("data") && j["data"].is_object() && j["data"].contains("serverNow") && j["data"]["serverNow"].is_number_integer())
      NoteServerTime(j["data"]["serverNow"].get<std::int64_t>());
    // `j` ends with this callback: a handler copies what it wants to keep and must not store the
    // pointer.
    done(response.status, j.is_discarded() ? nullptr : &j);
  });
}

// Stores the server's time beside a steady clock reading, so a change of the phone's wall clock
// does not shift the time counted from it.
void HttpTournamentClient::NoteServerTime(std::int64_t serverNow) {
  serverNow_ = serverNow;
  serverNowAt_ = std::chrono::steady_clock::now();
}

// Zero means no server time was noted yet, and the phone's own clock stands in. After that whole
// elapsed seconds are added: 1900000000 noted 90 seconds ago gives 1900000090.
std::int64_t HttpTournamentClient::ServerUtcNow() const {
  if (serverNow_ == 0)
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return serverNow_ + std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - serverNowAt_).count();
}

// Once initialised, answers at once and ignores the new settings. The settings of a call that
// joins one under way are dropped too: the first caller's count.
void HttpTournamentClient::Initialize(Settings settings, std::function<void(bool)> done) {
  if (initialized_) return done(true);
  initializing_.push_back(std::move(done));
  if (initializing_.size() > 1) return;  // the one under way answers every waiter
  settings_ = std::move(settings);
  Call(http::Method::Get, "/tournaments/time", nullptr, [this](long status, const Json* body) {
    // A failure leaves the flag false, so a later call sends the request again.
    initialized_ = status == 200 && body && body->is_object() && body->contains("now");
    if (initialized_) NoteServerTime((*body)["now"].get<std::int64_t>());
    // The waiters are moved out before any of them runs, because one may call Initialize again
    // after a failure. It then finds an empty list, counts as the first and sends a new request,
    // and the loop is not disturbed.
    auto waiting = std::move(initializing_);
    initializing_.clear();
    for (auto& w : waiting) w(initialized_);
  });
}

// Checks the token by asking the backend who it belongs to. The flag for creating a player is not
// used, and `nick` serves only when the answer carries none. A missing token or a client not yet
// initialised is answered before this returns, with no request sent.
void HttpTournamentClient::LoginCustom(bool, std::string nick, std::map<std::string, std::string> params,
                                       std::function<void(std::optional<LoginResult>)> done) {
  const auto it = params.find("token");
  if (!initialized_ || it == params.end() || it->second.empty()) {
    LoginResult r;
    r.isError = true;
    r.message = initialized_ ? "no token to log in with" : "the client is not initialised";
    return done(r);
  }
  token_ = it->second;
  Call(http::Method::Get, "/tournaments/me", nullptr, [this, nick, done = std::move(done)](long status, const Json* body) {
    // No answer, or one that is not JSON, gives nullopt; an answer that refuses gives a result
    // with isError set.
    if (status == 0 || !body) return done(std::nullopt);
    LoginResult r;
    r.rawJson = body->dump();
    if (status != 200 || !body->is_object() || !body->contains("data")) {
      r.isError = true;
      r.message = body->is_object() ? body->value("message", std::string("log-in refused")) : "log-in refused";
      // A refused token is dropped, so later requests do not carry it.
      token_.clear();
      return done(r);
    }
    // Setting the user is what turns IsLoggedIn true.
    user_ = User{(*body)["data"].value("id", std::int64_t{0}), (*body)["data"].value("nick", nick)};
    done(r);
  });
}

// Sends nothing and changes nothing; `done` runs before this returns.
void HttpTournamentClient::ChangeNickname(std::string nick, std::function<void()> done) {
  // The backend's nick is the game server's name for the player; it follows that one.
  if (user_) dflog::Info("tournaments: the nick stays the game's user name (asked for " + nick + ")");
  done();
}

// Works on the phone alone and tells the backend nothing. The client stays initialised and keeps
// its clock, so the next player can log in without another Initialize.
void HttpTournamentClient::Logout(std::function<void()> done) {
  token_.clear();
  user_.reset();
  list_.clear();
  loaded_.clear();
  // Replays were handed to this player only: the next one to log in on the phone sees none.
  replays_.clear();
  done();
}

// Keeps one entry for each id. A reload overwrites the entry in place; a new id is appended, which
// can move the vector and end pointers from FindTournament.
void HttpTournamentClient::Keep(const Tournament& t) {
  for (Tournament& k : loaded_)
    if (k.id == t.id) {
      k = t;
      return;
    }
  loaded_.push_back(t);
}

void HttpTournamentClient::LoadTournamentList(std::function<void(bool)> done) {
  Call(http::Method::Get, "/tournaments/list", nullptr, [this, done = std::move(done)](long status, const Json* body) {
    if (status != 200 || !body || !body->contains("data") || !(*body)["data"].is_array()) return done(false);
    // Cleared only once a good answer is in hand, so a failed reload leaves the earlier list
    // standing.
    list_.clear();
    for (const Json& j : (*body)["data"]) list_.push_back(ReadTournament(j));
    done(true);
  });
}

void HttpTournamentClient::LoadTournament(std::int64_t id, std::function<void(bool)> done) {
  Call(http::Method::Get, "/tournaments/" + Id(id), nullptr, [this, done = std::move(done)](long status, const Json* body) {
    // `contains` is false for JSON that is not an object, so a list or a bare value counts as a
    // failure here.
    if (status != 200 || !body || !body->contains("data")) return done(false);
    Keep(ReadTournament((*body)["data"]));
    done(true);
  });
}

// Tournaments loaded singly win over the list's entry of the same id, even when the list was
// loaded later. The pointer reaches into the vectors: look it up again after a load or a log-out.
const Tournament* HttpTournamentClient::FindTournament(std::int64_t id) const {
  for (const Tournament& t : loaded_)
    if (t.id == id) return &t;
  for (const Tournament& t : list_)
    if (t.id == id) return &t;
  return nullptr;
}

// Tournament 3 with the query's defaults asks for
// "/tournaments/3/matches?phase=1&from=0&to=0&per=100&page=0&group=0&inProgress=0".
void HttpTournamentClient::LoadMatchesPage(MatchQuery q, std::function<void(Page<Match>)> done) {
  const std::string path = "/tournaments/" + Id(q.tournamentId) + "/matches?phase=" + Id(q.phaseId) + "&from=" + Id(q.fromRound) +
                           "&to=" + Id(q.toRound) + "&per=" + Id(q.perPage) + "&page=" + Id(q.page) + "&group=" + Id(q.groupId) +
                           "&inProgress=" + (q.onlyInProgress ? "1" : "0");
  Call(http::Method::Get, path, nullptr, [done = std::move(done)](long status, const Json* body) {
    Page<Match> p;
    if (status != 200 || !body || !body->contains("data")) {
      p.isError = true;
      p.error = "Load Matches Failed";
      return done(p);
    }
    const Json& d = (*body)["data"];
    // An answer without "items" gives an empty page, not an error; isError is kept for failed
    // requests.
    for (const Json& m : d.value("items", Json::array())) p.items.push_back(ReadMatch(m));
    p.perPage = d.value("perPage", 100);
    p.page = d.value("page", 0);
    p.total = d.value("total", 0);
    done(p);
  });
}

void HttpTournamentClient::LoadMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) {
  Call(http::Method::Get, "/tournaments/match/" + Id(matchId), nullptr, [done = std::move(done)](long status, const Json* body) {
    if (status != 200 || !body || !body->contains("data")) return done(std::nullopt);
    done(ReadMatch((*body)["data"]));
  });
}

// Takes the games out of the match's record. `replayLoaded` is filled from the phone's replays
// when the answer comes, so a list already handed out does not change with later downloads.
void HttpTournamentClient::LoadGameSessions(std::int64_t matchId, std::function<void(std::optional<std::vector<GameSession>>)> done) {
  LoadMatch(matchId, [this, done = std::move(done)](std::optional<Match> m) {
    if (!m) return done(std::nullopt);
    for (GameSession& g : m->games) g.replayLoaded = Replay(g.id) != nullptr;
    done(std::move(m->games));
  });
}

// The address uses the session's match id and game number, while the replay is kept under the
// session's id, so the caller has to fill in all three.
void HttpTournamentClient::DownloadReplay(std::int64_t tournamentId, const GameSession& session, std::function<void(bool)> done) {
  http::Request r;
  r.method = http::Method::Get;
  r.url = settings_.baseUrl + "/tournaments/" + Id(tournamentId) + "/matches/" + Id(session.matchId) + "/games/" + Id(session.game) +
          "/replay";
  if (!token_.empty()) r.SetHeader("Authorization", "b " + token_);
  // Copied out because `session` is a reference and may be gone when the answer comes.
  const std::int64_t id = session.id;
  http_->Send(std::move(r), [this, id, done = std::move(done)](const http::Response& response) {
    // An empty body counts as a failure even with status 200. A copy from an earlier download
    // survives a failure, since it is removed only further down.
    if (!response.Finished() || response.status != 200 || response.body.empty()) {
      dflog::Warning("the replay of game " + std::to_string(id) + " did not come (" + std::to_string(response.status) + ")");
      return done(false);
    }
    // Removing the old copy before appending keeps one replay for each id and makes it the newest,
    // the last to give way.
    std::erase_if(replays_, [id](const auto& kept) { return kept.first == id; });
    replays_.emplace_back(id, std::vector<std::uint8_t>(response.body.begin(), response.body.end()));
    while (replays_.size() > kReplaysKept) replays_.pop_front();
    done(true);
  });
}

void HttpTournamentClient::LoadImage(const std::string& address, std::function<void(const std::vector<std::uint8_t>*)> done) {
  // A hit answers at once and does not move the picture back in the queue: pictures give way by
  // when they were loaded, not by when they were last used.
  for (const auto& [kept, bytes] : images_)
    if (kept == address) return done(&bytes);
  // The player's token goes with the request: it is sent to the tournament server only.
  const bool path = address.starts_with("/tournaments/") && address.find("..") == std::string::npos &&
                    address.find_first_of("?#\\ \r\n") == std::string::npos && address.find("//") == std::string::npos;
  if (!path) {
    dflog::Warning("a tournament picture's address is not the tournament server's; it is not loaded");
    return done(nullptr);
  }
  http::Request r;
  r.method = http::Method::Get;
  r.url = settings_.baseUrl + address;
  r.maxAnswerBytes = kMaxImageBytes;
  if (!token_.empty()) r.SetHeader("Authorization", "b " + token_);
  http_->Send(std::move(r), [this, address, done = std::move(done)](const http::Response& response) {
    // The size is checked here as well as set on the request: exactly 524288 bytes is kept, one
    // more is refused.
    if (!response.Finished() || response.status != 200 || response.body.empty() || response.body.size() > kMaxImageBytes) {
      dflog::Warning("the tournament picture " + address + " did not come (" + std::to_string(response.status) + ")");
      return done(nullptr);
    }
    // Two loads of one address can be under way together, as the cache fills only on the answer.
    // The later answer replaces the earlier copy.
    std::erase_if(images_, [&address](const auto& kept) { return kept.first == address; });
    images_.emplace_back(address, std::vector<std::uint8_t>(response.body.begin(), response.body.end()));
    while (images_.size() > kImagesKept) images_.pop_front();
    // The picture just appended is at the back and the trimming takes from the front, so this
    // pointer is good here. Later loads may remove the picture, so a caller copies the bytes to
    // keep them.
    done(&images_.back().second);
  });
}

// The pointer reaches into the kept replays; a later download or a log-out can end it.
const std::vector<std::uint8_t>* HttpTournamentClient::Replay(std::int64_t sessionId) const {
  for (const auto& [id, bytes] : replays_)
    if (id == sessionId) return &bytes;
  return nullptr;
}

void HttpTournamentClient::CurrentSeason(std::function<void(std::optional<int>)> done) {
  Call(http::Method::Get, "/tournaments/season", nullptr, [done = std::move(done)](long status, const Json* body) {
    if (status != 200 || !body || !body->contains("data")) return done(std::nullopt);
    const Json& d = (*body)["data"];
    // A missing season or one that is not an integer reads as 0, and the next line turns 0 and
    // below into nullopt.
    const int season = d.is_object() && d.contains("season") && d["season"].is_number_integer() ? d["season"].get<int>() : 0;
    done(season > 0 ? std::optional<int>(season) : std::nullopt);
  });
}

void HttpTournamentClient::LoadSeasonProfile(int season, std::function<void(std::optional<SeasonProfile>)> done) {
  Call(http::Method::Get, "/tournaments/season/" + Id(season), nullptr, [done = std::move(done)](long status, const Json* body) {
    if (status != 200 || !body || !body->contains("data")) return done(std::nullopt);
    done(ReadSeasonProfile((*body)["data"]));
  });
}

// Pages like LoadMatchesPage: failure is told by isError on the page, and missing counts fall back
// to defaults.
void HttpTournamentClient::LoadScoresPage(std::int64_t tournamentId, int phaseId, int perPage, int page, int groupId,
                                          std::function<void(Page<Score>)> done) {
  const std::string path = "/tournaments/" + Id(tournamentId) + "/scores?phase=" + Id(phaseId) + "&per=" + Id(perPage) + "&page=" + Id(page) +
                           "&group=" + Id(groupId);
  Call(http::Method::Get, path, nullptr, [done = std::move(done)](long status, const Json* body) {
    Page<Score> p;
    if (status != 200 || !body || !body->contains("data")) {
      p.isError = true;
      p.error = "Load Scores Failed";
      return done(p);
    }
    const Json& d = (*body)["data"];
    for (const Json& s : d.value("items", Json::array())) p.items.push_back(ReadScore(s));
    p.perPage = d.value("perPage", 100);
    p.page = d.value("page", 0);
    p.total = d.value("total", 0);
    done(p);
  });
}

void HttpTournamentClient::ReportAtMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) {
  Act("/tournaments/match/" + Id(matchId) + "/join", Json::object(), [done = std::move(done)](Answer a) {
    // The reason for a refusal is dropped here; the caller learns only that there is no match.
    if (!a.ok || !a.data.is_object()) return done(std::nullopt);
    done(ReadMatch(a.data));
  });
}

void HttpTournamentClient::LeaveMatch(std::int64_t matchId, std::function<void()> done) {
  Act("/tournaments/match/" + Id(matchId) + "/leave", Json::object(), [done = std::move(done)](Answer) {
    // The outcome is ignored, so `done` runs after a refusal too, and an empty callback is
    // allowed.
    if (done) done();
  });
}

void HttpTournamentClient::CreateGameSession(std::int64_t matchId, std::function<void(Answer, std::optional<GameSession>)> done) {
  Act("/tournaments/match/" + Id(matchId) + "/session", Json::object(), [done = std::move(done)](Answer a) {
    // An answer can be ok and still carry no session id, so callers test the session and not only
    // `ok`.
    if (!a.ok || !a.data.is_object() || !a.data.contains("id")) return done(std::move(a), std::nullopt);
    // Read before the answer is moved on, because the move takes `a.data` with it.
    GameSession s = ReadGameSession(a.data);
    done(std::move(a), std::move(s));
  });
}

// `body` is this call's own copy; its address may go to Call, which writes it out before
// returning.
void HttpTournamentClient::Act(const std::string& path, Json body, std::function<void(Answer)> done) {
  Call(http::Method::Post, path, &body, [done = std::move(done)](long status, const Json* answer) { done(AnswerOf(status, answer)); });
}

void HttpTournamentClient::SignUp(std::int64_t id, std::function<void(Answer)> done) { Act("/tournaments/" + Id(id) + "/signup", Json::object(), std::move(done)); }
void HttpTournamentClient::SignOut(std::int64_t id, std::function<void(Answer)> done) { Act("/tournaments/" + Id(id) + "/signout", Json::object(), std::move(done)); }
void HttpTournamentClient::CreatePartyCode(std::int64_t id, std::function<void(Answer)> done) {
  Act("/tournaments/" + Id(id) + "/party/code", Json::object(), std::move(done));
}
// A malformed code is answered at once with the code "malformed", without asking the backend.
void HttpTournamentClient::AcceptPartyCode(std::int64_t id, std::string code, std::function<void(Answer)> done) {
  if (!IsPartyCode(code)) {
    Answer a;
    a.code = "malformed";
    a.message = "A party code is six letters or digits";
    return done(a);
  }
  Act("/tournaments/" + Id(id) + "/party/join", Json{{"code", code}}, std::move(done));
}
void HttpTournamentClient::RemovePartyUser(std::int64_t id, std::int64_t userId, std::function<void(Answer)> done) {
  Act("/tournaments/" + Id(id) + "/party/remove", Json{{"userId", userId}}, std::move(done));
}
// For nick "ann" and hash 12 the body is {"nick":"ann","hash":12}, the two parts SplitNickHash
// makes of "ann#12".
void HttpTournamentClient::CreateInvite(std::int64_t id, std::string nick, std::int64_t hash, std::function<void(Answer)> done) {
  Act("/tournaments/" + Id(id) + "/party/invite", Json{{"nick", nick}, {"hash", hash}}, std::move(done));
}
// The invite's id is enough; no tournament is named in the address.
void HttpTournamentClient::AcceptInvite(std::int64_t inviteId, std::function<void(Answer)> done) {
  Act("/tournaments/invites/" + Id(inviteId) + "/accept", Json::object(), std::move(done));
}
void HttpTournamentClient::DeclineInvite(std::int64_t inviteId, std::function<void(Answer)> done) {
  Act("/tournaments/invites/" + Id(inviteId) + "/decline", Json::object(), std::move(done));
}

// A failure gives an empty list, which the caller cannot tell from having no notifications.
void HttpTournamentClient::LoadNotifications(std::function<void(std::vector<Notification>)> done) {
  Call(http::Method::Get, "/tournaments/notifications", nullptr, [done = std::move(done)](long status, const Json* body) {
    std::vector<Notification> out;
    if (status == 200 && body && body->contains("data") && (*body)["data"].is_array())
      for (const Json& n : (*body)["data"]) out.push_back(ReadNotification(n));
    done(out);
  });
}

}  // namespace tournaments
