/*
 * Connects one shared Book to the running server and to an admin command. Register builds the
 * Book, seeds it, places small adapters in the context so that settlements, figures, room
 * membership and deadlines reach it, and adds HTTP routes that turn requests into Book calls and
 * the results into JSON or raw bytes. The adapters hold the Book weakly, while the route handlers
 * share ownership of it. A ticker thread advances the Book about once a second until Stop joins
 * it. AddTournaments works without a server: it opens its own Book on the state file in the given
 * data folder and adds definitions there.
 */
#include "servers/tournaments/tournaments_module.h"

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/log.h"
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

namespace {

// Register and AddTournaments both build their paths from these two names, so the server finds
// what the admin command wrote under the same tournaments folder.
constexpr const char* kStateName = "tournaments.json";
constexpr const char* kImagesName = "images";

// The pictures that go with a definition file: the folder "tournament_images" beside it.
std::string ImagesBeside(const std::string& definitionFile) {
  // "seeds/may.json" gives "seeds/tournament_images"; a bare "may.json" has an empty parent and
  // gives the relative "tournament_images".
  return (std::filesystem::path(definitionFile).parent_path() / "tournament_images").string();
}

// The first source that applies wins: the configured folder, a non-empty DF_CONTENT_DIR, "content"
// under the working directory if it holds server/seed.json, and last the folder fixed at build
// time by DF_SOURCE_CONTENT.
std::string ContentDir(const std::string& configured) {
  namespace fs = std::filesystem;
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("DF_CONTENT_DIR"); env && *env) return env;
  if (fs::exists("content/server/seed.json")) return "content";
  return DF_SOURCE_CONTENT;
}

// Whole unix seconds, with the fraction dropped. This is the default clock when ModuleOptions
// gives none.
std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad text comes back as a discarded value, so the error thrown
  // below can name the file instead of a parse position.
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) throw std::invalid_argument(path + " is not JSON");
  return j;
}

// The definitions of a file: {"tournaments": [...]}, a list, or one object.
std::vector<Json> DefinitionsOf(const Json& j) {
  // The order of the checks matters: on a const Json, reading a key that is absent is undefined,
  // so contains must come before the brackets. An object whose "tournaments" is not an array falls
  // through and is taken as a single definition.
  if (j.is_object() && j.contains("tournaments") && j["tournaments"].is_array()) return j["tournaments"].get<std::vector<Json>>();
  if (j.is_array()) return j.get<std::vector<Json>>();
  return {j};
}

server::Response Answer(int status, const Json& body) { return server::Response::Json(status, body.dump()); }

server::Response Refused(int status, const std::string& code, const std::string& message) {
  return Answer(status, Json{{"status", false}, {"code", code}, {"message", message}});
}

// A refusal by the Book still travels as HTTP 200: the client reads "status" and "code" in the
// body. The 4xx answers come from Refused, which uses the same three keys, so both can be read
// alike.
server::Response FromOutcome(const Outcome& o) {
  Json body{{"status", o.Ok()}, {"code", o.code}, {"message", o.message}, {"data", o.data}};
  return Answer(200, body);
}

// A whole number of a query or a path (none when it is not exactly one).
std::optional<std::int64_t> Number(const std::optional<std::string>& text) {
  // Eighteen characters, a minus sign included, always fit in 64 bits, so a longer text is turned
  // away before parsing.
  if (!text || text->empty() || text->size() > 18) return std::nullopt;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // The parse must use up the whole text: "12" gives 12 and "-5" gives -5, while "12x", " 12" and
  // "+12" give none.
  if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return v;
}

int QueryInt(const server::Request& r, const char* name, int fallback) {
  const auto v = Number(r.QueryValue(name));
  // Clamped before the cast, so that narrowing to int cannot change the value: 5000000 becomes
  // 1000000 and -7 becomes -1. Text that is not a number gives the fallback, just as a missing one
  // does.
  return v ? static_cast<int>(std::clamp<std::int64_t>(*v, -1, 1'000'000)) : fallback;
}

// No body counts as an empty object, while bad JSON or a non-object gives a null value. Callers
// test is_object and then contains, so both cases end in their "malformed" answer.
Json Body(const server::Request& r) {
  if (r.body.empty()) return Json::object();
  const Json j = Json::parse(r.body, nullptr, false);
  return j.is_object() ? j : Json();
}

// Both sides of the referee's settlement hear it: the game backend's ledger and the service.
class Tee : public server::MatchLedger {
 public:
  // The next ledger may be null, which is why each call tests it. It is kept alive here; the Book
  // is not, and once it is gone settlements still go on to the next ledger.
  Tee(std::shared_ptr<server::MatchLedger> next, std::weak_ptr<Book> book) : next_(std::move(next)), book_(std::move(book)) {}
  void Settle(const server::SettledMatch& m) override {
    // The next ledger hears a settlement before the Book does, and Void below keeps the same
    // order.
    if (next_) next_->Settle(m);
    if (auto book = book_.lock()) book->Settled(m);
  }
  void Void(const server::VoidedMatch& m) override {
    if (next_) next_->Void(m);
    if (auto book = book_.lock()) book->Voided(m);
  }
  // Passed to the next ledger alone; the Book gets no call for it.
  void VoidUnplayed(const std::string& room, const std::string& why) override {
    if (next_) next_->VoidUnplayed(room, why);
  }
  bool KeepsLog(const std::string& room) override {
    const auto book = book_.lock();
    // One side wanting the log is enough. The Book is asked only when the next ledger is absent or
    // says no.
    return (next_ && next_->KeepsLog(room)) || (book && book->PlaysGame(room));
  }

 private:
  std::shared_ptr<server::MatchLedger> next_;
  std::weak_ptr<Book> book_;
};

// The played matches' figures, for the game backend's statistics route.
class Figures : public server::TournamentFigures {
 public:
  explicit Figures(std::weak_ptr<Book> book) : book_(std::move(book)) {}
  std::optional<std::vector<server::TournamentMatchFigures>> PlayedMatches(std::int64_t tournamentId) override {
    const auto book = book_.lock();
    return book ? book->PlayedMatches(tournamentId) : std::nullopt;
  }
  std::optional<bool> HasMatchToPlay(std::int64_t tournamentId, std::int64_t playerId) override {
    const auto book = book_.lock();
    return book ? book->HasMatchToPlay(tournamentId, playerId) : std::nullopt;
  }
  bool PlaysRoom(std::int64_t tournamentId, const std::string& room, std::int64_t one, std::int64_t two) override {
    const auto book = book_.lock();
    return book && book->PlaysRoom(tournamentId, room, one, two);
  }

 private:
  std::weak_ptr<Book> book_;
};

// When the room service ends a tournament game: its match's deadline less the guard.
class Deadlines : public server::MatchDeadlines {
 public:
  explicit Deadlines(std::weak_ptr<Book> book) : book_(std::move(book)) {}
  std::optional<std::int64_t> SecondsLeft(std::string_view room) override {
    const auto book = book_.lock();
    // None when the Book is gone, the same form the Book's own answer can take. The room name is
    // copied because the Book takes a std::string.
    return book ? book->GameSecondsLeft(std::string(room)) : std::nullopt;
  }

 private:
  std::weak_ptr<Book> book_;
};

// Who may join a tournament's room: its registered players. The room names the tournament
// by its id as the service writes it (no sign, no leading zero), so no other spelling
// reaches it.
class Entrants : public server::RoomMembers {
 public:
  explicit Entrants(std::weak_ptr<Book> book) : book_(std::move(book)) {}
  bool Member(std::int64_t playerId, std::string_view id) override {
    std::int64_t tournamentId = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), tournamentId);
    // Writing the number back and comparing catches the other spellings: "07" parses to 7, but 7
    // is written "7", so the name is refused.
    if (error != std::errc() || end != id.data() + id.size() || tournamentId <= 0 || std::to_string(tournamentId) != id) return false;
    const auto book = book_.lock();
    return book && book->IsRegistered(playerId, tournamentId);
  }

 private:
  std::weak_ptr<Book> book_;
};

}  // namespace

// The mutex guards stopping, and wake is signalled when it changes. The book pointer is set in
// Register before the ticker starts, so the thread reads it without the lock.
struct TournamentsModule::Impl {
  ModuleOptions options;
  std::shared_ptr<Book> book;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread ticker;
};

TournamentsModule::TournamentsModule(ModuleOptions options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  // Filled in once here, so Register can hand the clock to the Book without testing it.
  if (!impl_->options.now) impl_->options.now = SystemNow;
}

// The ticker uses Impl through a plain pointer, and destroying a thread that is still joinable
// ends the process, so it has to be joined before Impl goes.
TournamentsModule::~TournamentsModule() { Stop(); }

std::shared_ptr<Book> TournamentsModule::State() const { return impl_->book; }

// Order matters here: the options are completed before the Book is made from them, the Book exists
// before the adapters and routes that refer to it, and the ticker starts last, when all of it is
// in place.
void TournamentsModule::Register(server::ModuleContext& context) {
  BookOptions bo;
  bo.now = impl_->options.now;
  bo.purse = context.GetPurse();
  bo.rooms = context.GetMatchRooms();
  bo.stateFile = context.DataFolder("tournaments") + "/" + kStateName;
  // DF_TOURNAMENTS_FILE names another seed (a test's tournament that starts soon).
  std::string seed = impl_->options.seedFile;
  // The variable counts only when the options name no seed file, and an empty variable counts as
  // unset. So the order is options, environment, then the content folder.
  if (const char* env = std::getenv("DF_TOURNAMENTS_FILE"); seed.empty() && env && *env) seed = env;
  if (seed.empty()) seed = ContentDir(context.Config().contentDir) + "/server/tournaments.json";
  // Pictures the admin command brought beside the state, then those that go with the seeds.
  // DF_PARTY_CODE is the first code of every party's in a test run (a script types it on another phone).
  if (const char* code = std::getenv("DF_PARTY_CODE"); code && *code) bo.makeCode = [fixed = std::string(code)] { return fixed; };
  bo.imageFolders = {context.DataFolder("tournaments") + "/" + kImagesName, ImagesBeside(seed)};
  impl_->book = std::make_shared<Book>(bo);
  if (impl_->options.seed) {
    // A seed file that does not exist is passed over without a word, but one that cannot be read
    // or is not JSON throws out of Register.
    if (std::filesystem::exists(seed))
      for (const Json& d : DefinitionsOf(ReadJsonFile(seed))) impl_->book->Create(ReadDefinition(d, impl_->book->Now()));
  }
  // Tee wraps the ledger the context holds at this moment and then takes its place, so the earlier
  // ledger must already be set for it to keep hearing settlements.
  context.SetMatchLedger(std::make_shared<Tee>(context.GetMatchLedger(), impl_->book));
  context.SetTournamentFigures(std::make_shared<Figures>(impl_->book));
  context.SetTournamentEntrants(std::make_shared<Entrants>(impl_->book));
  context.SetMatchDeadlines(std::make_shared<Deadlines>(impl_->book));

  // The handlers copy this pointer, so the Book lives as long as the routes do, even after the
  // module. The context is held by plain pointer and must outlive them.
  std::shared_ptr<Book> book = impl_->book;
  server::ModuleContext* ctx = &context;
  server::Router& routes = context.Routes();
  // Every route is a player's: the identity is the session token's, never a name in the request.
  using Handler = std::function<server::Response(const server::Request&, const server::Identity&)>;
  // Wraps a handler so that it runs only with an identity the context has authenticated; otherwise
  // the answer is 401 and the Book is not touched.
  const auto player = [ctx](Handler h) {
    return [ctx, h = std::move(h)](const server::Request& r) {
      const auto who = ctx->Authenticate(r);
      if (!who) return Refused(401, "unauthorized", "log in first");
      return h(r, *who);
    };
  };
  // A path id that is not a whole number becomes 0 and goes on to the Book, whose answer then
  // decides the reply.
  const auto tournamentId = [](const server::Request& r) { return Number(r.Param("id")).value_or(0); };

  // Not wrapped in player, so a client can read the time before log-in. It is the Book's clock,
  // the one definitions are read against, which may be one injected through the options.
  routes.Add("GET", "/tournaments/time", [book](const server::Request&) { return Answer(200, Json{{"status", true}, {"now", book->Now()}}); });
  // The custom log-in: who the game server's token names.
  routes.Add("GET", "/tournaments/me", player([](const server::Request&, const server::Identity& who) {
               return Answer(200, Json{{"status", true}, {"data", {{"id", who.playerId}, {"nick", who.userName}}}});
             }));
  routes.Add("GET", "/tournaments/list", player([book](const server::Request&, const server::Identity& who) {
               return Answer(200, Json{{"status", true}, {"data", book->List(who)}});
             }));
  routes.Add("GET", "/tournaments/notifications", player([book](const server::Request&, const server::Identity& who) {
               return Answer(200, Json{{"status", true}, {"data", book->Notifications(who)}});
             }));
  routes.Add("GET", "/tournaments/season", player([book](const server::Request&, const server::Identity&) {
               return Answer(200, Json{{"status", true}, {"data", {{"season", book->CurrentSeason()}}}});
             }));
  // Only the caller's own season: whatever else a request names, the token says whose.
  routes.Add("GET", "/tournaments/season/{season}", player([book](const server::Request& r, const server::Identity& who) {
               const auto season = Number(r.Param("season"));
               // Clamped to 0..1000000 before the cast to int, so -3 asks for season 0. Text that
               // is not a number never reaches the Book and gets the same 400 as a season it does
               // not know.
               const auto profile = season ? book->SeasonProfile(who, static_cast<int>(std::clamp<std::int64_t>(*season, 0, 1'000'000))) : std::nullopt;
               if (!profile) return Refused(400, "invalidSeason", "No such season");
               return Answer(200, Json{{"status", true}, {"data", *profile}});
             }));
  routes.Add("GET", "/tournaments/{id}", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const auto t = book->Get(who, tournamentId(r));
               if (!t) return Refused(404, "invalidTid", "No such tournament");
               return Answer(200, Json{{"status", true}, {"data", *t}});
             }));
  routes.Add("GET", "/tournaments/{id}/matches", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               // Without a query this asks for phase 1, a hundred per page, page 0. Only
               // inProgress=1 turns that filter on; "true" is not a number and falls back to 0.
               const auto page = book->MatchesPage(who, tournamentId(r), QueryInt(r, "phase", 1), QueryInt(r, "from", 0), QueryInt(r, "to", 0),
                                                   QueryInt(r, "per", 100), QueryInt(r, "page", 0), QueryInt(r, "inProgress", 0) == 1,
                                                   QueryInt(r, "group", 0));
               if (!page) return Refused(404, "invalidTid", "No such tournament");
               return Answer(200, Json{{"status", true}, {"data", *page}});
             }));
  routes.Add("GET", "/tournaments/{id}/scores", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const auto page = book->ScoresPage(who, tournamentId(r), QueryInt(r, "phase", 1), QueryInt(r, "per", 100),
                                                  QueryInt(r, "page", 0), QueryInt(r, "group", 0));
               if (!page) return Refused(404, "invalidPhase", "No such tournament or phase");
               return Answer(200, Json{{"status", true}, {"data", *page}});
             }));
  routes.Add("GET", "/tournaments/match/{id}", player([book](const server::Request& r, const server::Identity& who) {
               const auto m = book->GetMatch(who, Number(r.Param("id")).value_or(0));
               if (!m) return Refused(404, "invalidMatch", "No such match");
               return Answer(200, Json{{"status", true}, {"data", *m}});
             }));
  // A tournament's picture (the list's and the hub's), from the service's own folders only.
  routes.Add("GET", "/tournaments/{id}/image", player([book, tournamentId](const server::Request& r, const server::Identity&) {
               // The Book returns pictures in the same ReplayAnswer it uses for game logs, so the
               // image bytes arrive in its log field, and a refusal brings its own HTTP status.
               ReplayAnswer a = book->Image(tournamentId(r));
               if (!a.outcome.Ok()) return Refused(a.status, a.outcome.code, a.outcome.message);
               server::Response out;
               out.contentType = "image/png";
               out.body.assign(a.log.begin(), a.log.end());
               return out;
             }));
  // A finished match's game as the server replayed it: its input log, for the tournament's players.
  routes.Add("GET", "/tournaments/{id}/matches/{match}/games/{game}/replay",
             player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const auto match = Number(r.Param("match")), game = Number(r.Param("game"));
               // A match or game that is not a number is refused here instead of becoming 0, so
               // neither can be mistaken for a real index 0.
               if (!match || !game) return Refused(404, "invalidGame", "No such game");
               // The game number is held to -1..1000 before narrowing, so 5000 is asked for as
               // 1000 and cannot wrap round to a valid game.
               ReplayAnswer a = book->GameReplay(who, tournamentId(r), *match, static_cast<int>(std::clamp<std::int64_t>(*game, -1, 1000)));
               if (!a.outcome.Ok()) return Refused(a.status, a.outcome.code, a.outcome.message);
               server::Response out;
               out.contentType = "application/octet-stream";
               out.body.assign(a.log.begin(), a.log.end());
               return out;
             }));
  // The match hub: "I am at my match" (heard again every few seconds), "I left it", and the session of
  // its next game once every side is there. Whose match it is comes from the token.
  routes.Add("POST", "/tournaments/match/{id}/join", player([book](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->JoinMatch(who, Number(r.Param("id")).value_or(0)));
             }));
  routes.Add("POST", "/tournaments/match/{id}/leave", player([book](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->LeaveMatch(who, Number(r.Param("id")).value_or(0)));
             }));
  routes.Add("POST", "/tournaments/match/{id}/session", player([book](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->OpenGameSession(who, Number(r.Param("id")).value_or(0)));
             }));
  routes.Add("POST", "/tournaments/{id}/signup", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->SignUp(who, tournamentId(r)));
             }));
  routes.Add("POST", "/tournaments/{id}/signout", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->SignOut(who, tournamentId(r)));
             }));
  routes.Add("POST", "/tournaments/{id}/party/code", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->PartyCode(who, tournamentId(r)));
             }));
  routes.Add("POST", "/tournaments/{id}/party/join", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const Json body = Body(r);
               // The checks run left to right and each protects the next: contains before the
               // brackets, and the type before get, which throws on a mismatch.
               if (!body.is_object() || !body.contains("code") || !body["code"].is_string()) return Refused(400, "malformed", "send the party code");
               return FromOutcome(book->JoinByCode(who, tournamentId(r), body["code"].get<std::string>()));
             }));
  routes.Add("POST", "/tournaments/{id}/party/remove", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const Json body = Body(r);
               // A JSON integer is required: 42 passes, while "42" and 42.0 are refused.
               if (!body.is_object() || !body.contains("userId") || !body["userId"].is_number_integer())
                 return Refused(400, "malformed", "send the userId to remove");
               return FromOutcome(book->RemoveFromParty(who, tournamentId(r), body["userId"].get<std::int64_t>()));
             }));
  routes.Add("POST", "/tournaments/{id}/party/invite", player([book, tournamentId](const server::Request& r, const server::Identity& who) {
               const Json body = Body(r);
               if (!body.is_object() || !body.contains("nick") || !body["nick"].is_string() || !body.contains("hash") ||
                   !body["hash"].is_number_integer())
                 return Refused(400, "malformed", "send the nick and its hash");
               return FromOutcome(book->Invite(who, tournamentId(r), body["nick"].get<std::string>(), body["hash"].get<std::int64_t>()));
             }));
  routes.Add("POST", "/tournaments/invites/{id}/accept", player([book](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->AcceptInvite(who, Number(r.Param("id")).value_or(0)));
             }));
  routes.Add("POST", "/tournaments/invites/{id}/decline", player([book](const server::Request& r, const server::Identity& who) {
               return FromOutcome(book->DeclineInvite(who, Number(r.Param("id")).value_or(0)));
             }));

  // With the option off no thread exists, and time moves on only when something else calls the
  // Book; Stop copes with that.
  if (impl_->options.ticker)
    impl_->ticker = std::thread([impl = impl_.get()] {
      std::unique_lock lock(impl->mutex);
      while (!impl->stopping) {
        // The lock is released while the Book works, so Stop can set the flag without waiting for
        // Advance to finish.
        lock.unlock();
        impl->book->Advance();
        lock.lock();
        // The predicate is tested before sleeping, so a stop set during Advance ends the loop at
        // once instead of after another second.
        impl->wake.wait_for(lock, std::chrono::seconds(1), [impl] { return impl->stopping; });
      }
    });
}

// Can be called more than once: the destructor calls it again, and by then the thread is no longer
// joinable. It must not run on the ticker thread, which cannot join itself.
void TournamentsModule::Stop() {
  {
    // Held only while the flag changes. Setting it under the lock means the ticker cannot miss the
    // wake-up between its test and its sleep; still holding it at the join would deadlock, as the
    // ticker needs it to leave its wait.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->ticker.joinable()) impl_->ticker.join();
}

std::vector<std::int64_t> AddTournaments(const std::string& dataDir, const std::string& definitionFile) {
  const std::filesystem::path folder = std::filesystem::path(dataDir) / "tournaments";
  std::filesystem::create_directories(folder);
  BookOptions bo;
  bo.stateFile = (folder / kStateName).string();
  // Given just the state file: no purse, rooms or image folders, as nothing is played or served
  // here.
  Book book(bo);
  std::vector<Definition> definitions;
  // The whole file is read before anything is created, so an error in the third definition does
  // not leave the first two added.
  for (const Json& d : DefinitionsOf(ReadJsonFile(definitionFile))) definitions.push_back(ReadDefinition(d, book.Now()));
  // A definition's picture comes with it into the service's own folder (its name is a
  // plain file name, checked above); one that is nowhere stops the command before anything is added.
  const std::filesystem::path images = folder / kImagesName;
  for (const Definition& d : definitions) {
    // A picture already in the service's folder is used as it is: the source need not exist, and
    // the copy below will not replace it.
    if (d.image.empty() || std::filesystem::exists(images / d.image)) continue;
    const std::filesystem::path from = std::filesystem::path(ImagesBeside(definitionFile)) / d.image;
    if (!std::filesystem::is_regular_file(from)) throw std::invalid_argument("the picture " + from.string() + " is not there");
  }
  std::filesystem::create_directories(images);
  // Existence is tested again because two definitions may name the same picture: the first copies
  // it and the second must skip it, since copy_file fails on an existing target.
  for (const Definition& d : definitions)
    if (!d.image.empty() && !std::filesystem::exists(images / d.image))
      std::filesystem::copy_file(std::filesystem::path(ImagesBeside(definitionFile)) / d.image, images / d.image);
  std::vector<std::int64_t> ids;
  // Created in file order, so the ids returned line up with the definitions.
  for (const Definition& d : definitions) ids.push_back(book.Create(d));
  return ids;
}

}  // namespace tournamentsrv
