/*
 * Turns a posted match request into a short-lived extra member of a room, which has the match
 * created in this process and writes the result into the room's properties. The route's handler
 * authenticates the caller, checks the request and queues it under a mutex. One worker thread
 * makes a Job of each queued order and steps its jobs in turn, so a Job needs no lock of its own.
 * The room client's callbacks and Step move a Job through its phases, and the HTTP reply travels
 * with it until Finish answers. Register sets the routes before it starts the worker, and Stop
 * joins it.
 */
#include "servers/observer/observer_module.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/rooms/room_client.h"
#include "servers/room_module/rooms_module.h"

namespace observersrv {

namespace {

using Json = nlohmann::json;

// The room's words, as the game's clients read them.
constexpr const char* kState = "state";
constexpr const char* kGameData = "gameData";
constexpr const char* kNewMatch = "newMatch";
constexpr const char* kCreateMatchFailed = "CreateMatchFailed";
constexpr const char* kStartTime = "StartTime";
constexpr int32_t kStartGame = 66;
// A job that has not told the room within this time gives up.
constexpr int64_t kJobLimitMs = 15000;
constexpr int64_t kJoinRetryMs = 20;
constexpr size_t kMaxBody = 64 * 1024;

// Steady time, so that a change of the wall clock neither stretches nor cuts short a job's limit;
// only differences between two values mean anything.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

server::Response Answer(int status, bool taken, const std::string& message) {
  return server::Response::Json(status, Json{{"status", taken}, {"message", message}}.dump());
}

// What a posted match request must hold for the observer to take it.
struct Order {
  std::string room, secret, matchType, authorization;
  std::string players[2];
  std::int64_t callerId = 0;
};

// Returns the reason for a refusal, or nullopt when the order is complete; after a refusal `out`
// may be half filled. Parsing does not throw: bad JSON gives a value that is not an object. Only
// the room and the two names are required, as a missing secretID or matchType stays empty and
// CreateMatch puts a default in its place.
std::optional<std::string> ReadOrder(const server::Request& request, const server::Identity& caller, Order& out) {
  if (request.body.size() > kMaxBody) return "the match request is too large";
  const Json j = Json::parse(request.body, nullptr, false);
  if (!j.is_object()) return "the match request is not a JSON object";
  const auto text = [&](const char* key) -> std::string {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  out.room = text("roomName");
  out.secret = text("secretID");
  out.matchType = text("matchType");
  if (out.room.empty() || out.room.size() > 128) return "the match request names no room";
  const auto players = j.find("players");
  if (players == j.end() || !players->is_array() || players->size() != 2) return "a match is for two players";
  for (size_t i = 0; i < 2; ++i) {
    const Json& p = (*players)[i];
    if (!p.is_object() || !p.contains("userName") || !p["userName"].is_string()) return "a player without a name";
    out.players[i] = p["userName"].get<std::string>();
    if (out.players[i].empty() || out.players[i].size() > 64) return "a player without a name";
  }
  // A player may be given by user name or by player id written as text: caller 17 passes if either
  // entry is "17".
  const std::string me = caller.userName, myId = std::to_string(caller.playerId);
  const bool isPlayer = out.players[0] == me || out.players[1] == me || out.players[0] == myId || out.players[1] == myId;
  if (!isPlayer) return "a match is asked for by one of its players";
  // Kept because the match is created later, on the worker thread, with the caller's own
  // authorization.
  out.authorization = request.Header("Authorization").value_or("");
  out.callerId = caller.playerId;
  return std::nullopt;
}

}  // namespace

// One posted match: join the room, check it, have the match made, tell the room, leave.
class Job : public rooms::RoomCallbacks {
 public:
  // Runs on the worker thread. If Connect fails at once, Finish answers 503 and sets Done, so the
  // first Step returns false and the job is removed.
  Job(Order order, server::Reply reply, roomsrv::RoomsModule& rooms, const server::Router& routes)
      : order_(std::move(order)), reply_(std::move(reply)), routes_(routes),
        client_([&rooms] { return rooms.LocalTransport(); }) {
    client_.AddCallbackTarget(this);
    rooms::ConnectSettings settings;
    settings.UserId = std::string(roomsrv::RoomsModule::kLocalMemberId);
    settings.Token = rooms.LocalToken();
    started_ = NowMs();
    if (!client_.Connect(settings)) Finish(503, false, "the room service cannot be reached");
  }
  ~Job() override { client_.RemoveCallbackTarget(this); }

  // False once the job is over.
  bool Step() {
    client_.Service();
    if (phase_ == Phase::Joining && retryAt_ != 0 && NowMs() >= retryAt_) {
      retryAt_ = 0;
      if (!client_.JoinRoom(order_.room)) Finish(503, false, "the room cannot be joined");
    }
    if (phase_ == Phase::WaitingGameData) TryCreate();
    // Counted from construction and over every phase, leaving included. A job started at 1000
    // gives up at the first Step after 16000; if its reply has already gone, Finish sends no
    // second one, and Done ends the wait for the room.
    if (phase_ != Phase::Done && NowMs() - started_ > kJobLimitMs) {
      Finish(504, false, "the room did not answer in time");
      phase_ = Phase::Done;
    }
    if (phase_ == Phase::Leaving && !client_.InRoom()) {
      client_.Disconnect();
      phase_ = Phase::Done;
    }
    return phase_ != Phase::Done;
  }

  // Only the Connecting phase joins, so a job that is already leaving cannot enter its room again.
  void OnConnectedToMaster() override {
    if (phase_ != Phase::Connecting) return;
    phase_ = Phase::Joining;
    if (!client_.JoinRoom(order_.room)) Finish(503, false, "the room cannot be joined");
  }
  // A full room is not a failure yet: the phase stays Joining and Step tries again once retryAt_
  // has passed, so a refusal at 5000 is retried from 5020 on, until the job's limit. Any other
  // code ends the job with 404.
  void OnJoinRoomFailed(int16_t code, const std::string& message) override {
    if (code == rooms::codes::kRoomFull) {
      // A late searcher holds the last place for a moment; it leaves once it sees the room's players.
      if (!waitedForPlace_) dflog::Info("observer: room " + order_.room + " is full, waiting for a place");
      waitedForPlace_ = true;
      retryAt_ = NowMs() + kJoinRetryMs;
      return;
    }
    Finish(404, false, "no such room (" + std::to_string(code) + "): " + message);
  }
  void OnJoinedRoom() override {
    const rooms::Room* room = client_.CurrentRoom();
    // The two places that play must hold the request's players, in its order.
    for (int32_t actor = 1; actor <= 2; ++actor) {
      // Actor 1 must be players[0] and actor 2 players[1]; the same two names the other way round
      // are refused with 409.
      const auto it = room->Players.find(actor);
      if (it == room->Players.end() || it->second.NickName != order_.players[actor - 1])
        return Finish(409, false, "the room's players are not the request's");
    }
    phase_ = Phase::WaitingGameData;
  }
  void OnRoomPropertiesUpdateFrom(int32_t sender, const rooms::Properties& changed) override {
    const rooms::Player* me = client_.LocalPlayer();
    // The job waits to see its own write come back before it answers and leaves. The newMatch and
    // StartTime updates do not count, only the state or the failure mark. The answer is 200 in
    // both cases, with told_ saying which it was.
    if (phase_ != Phase::Telling || !me || sender != me->ActorNumber) return;
    if (changed.count(kState) || changed.count(kCreateMatchFailed)) Finish(200, true, told_);
  }
  // The job goes on after a refusal: FixStartTime makes the only conditional writes here, and a
  // start that is already fixed needs no second one.
  void OnPropertiesFailed(int16_t code, const std::string& message) override {
    dflog::Info("observer: a conditional write was refused (" + std::to_string(code) + "): " + message);
  }
  void OnDisconnected(rooms::DisconnectCause) override {
    if (phase_ != Phase::Leaving && phase_ != Phase::Done) Finish(503, false, "the room service went away");
    phase_ = Phase::Done;
  }

 private:
  enum class Phase { Connecting, Joining, WaitingGameData, Telling, Leaving, Done };

  // The game id is in the game data the master puts in the room with its request.
  void TryCreate() {
    // Step calls this again while the room or its game data is not there yet, until the job's
    // limit.
    const rooms::Room* room = client_.CurrentRoom();
    if (!room) return;
    const auto it = room->CustomProperties.find(kGameData);
    if (it == room->CustomProperties.end()) return;
    const std::string* text = std::get_if<std::string>(&it->second);
    const Json gameData = text ? Json::parse(*text, nullptr, false) : Json();
    std::string gameId;
    if (gameData.is_object() && gameData.contains("gameID") && gameData["gameID"].is_string())
      gameId = gameData["gameID"].get<std::string>();
    // Set before the creation and the writes, so that the match is asked for only once and the
    // echo of those writes finds the job in Telling.
    phase_ = Phase::Telling;
    std::string failure;
    const auto answer = CreateMatch(gameId, failure);
    if (answer) {
      told_ = "the match is made";
      client_.SetRoomProperties({{kNewMatch, *answer}});
      FixStartTime();
      // Written last, because its echo makes the job leave; the match and the start time must be
      // sent by then.
      client_.SetRoomProperties({{kState, kStartGame}});
    } else {
      dflog::Warning("observer: the match of room " + order_.room + " was not made: " + failure);
      told_ = "the match could not be made: " + failure;
      client_.SetRoomProperties({{kCreateMatchFailed, true}});
    }
  }

  // The room's start, fixed once for everyone (rooms are made with 0).
  void FixStartTime() {
    const rooms::Room* room = client_.CurrentRoom();
    const double now = static_cast<double>(client_.ServerTimestamp());
    const auto it = room->CustomProperties.find(kStartTime);
    // A missing start is written with its key in the third argument, and a 0 is replaced on
    // condition that the room still holds 0.0. A start that is already nonzero, say 5000, is left
    // alone.
    if (it == room->CustomProperties.end()) client_.SetRoomProperties({{kStartTime, now}}, {}, {kStartTime});
    else if (const double* d = std::get_if<double>(&it->second); d && *d == 0) client_.SetRoomProperties({{kStartTime, now}}, {{kStartTime, 0.0}});
  }

  // The game backend's own match creation, asked in this process on behalf of the caller.
  std::optional<std::string> CreateMatch(const std::string& gameId, std::string& failure) {
    const server::Router::Match route = routes_.Find("POST", "/api/createNewMatch");
    if (!route.handler) {
      failure = "no game backend";
      return std::nullopt;
    }
    // "pwf" or no type becomes "oneononeBet", and other types pass unchanged. The game id then
    // goes under "leagueId" for "leagueGamePlay" and under "oneonone" otherwise.
    const std::string type = order_.matchType == "pwf" || order_.matchType.empty() ? "oneononeBet" : order_.matchType;
    Json body{{"playerOneUserName", order_.players[0]}, {"playerTwoUserName", order_.players[1]},
              {"roomName", order_.room}, {"isRematch", false}, {"matchType", type},
              {"senderId", std::to_string(order_.callerId)}, {"secretID", order_.secret.empty() ? order_.room : order_.secret}};
    body[type == "leagueGamePlay" ? "leagueId" : "oneonone"] = gameId;
    server::Request request;
    request.method = "POST";
    request.target = request.path = "/api/createNewMatch";
    request.headers = {{"Authorization", order_.authorization}, {"Content-Type", "application/json"}};
    request.body = body.dump();
    request.remoteAddress = "127.0.0.1";
    server::Response response;
    try {
      // The handler runs on the worker thread, so the other jobs wait for it. An exception becomes
      // this match's failure, as one escaping the thread would end the process.
      response = (*route.handler)(request);
    } catch (const std::exception& e) {
      failure = e.what();
      return std::nullopt;
    }
    const Json reply = Json::parse(response.body, nullptr, false);
    if (response.status != 200 || !reply.is_object() || reply.value("status", false) != true || !reply.contains("data")) {
      failure = reply.is_object() && reply.contains("message") && reply["message"].is_string()
                    ? reply["message"].get<std::string>()
                    : "answer " + std::to_string(response.status);
      return std::nullopt;
    }
    return reply["data"].dump();
  }

  // Answers at most once: reply_ is emptied before the call, and later calls only see to the
  // departure. Inside a room the job leaves first and Step disconnects afterwards; outside one it
  // disconnects here and is done.
  void Finish(int status, bool taken, const std::string& message) {
    if (reply_) {
      dflog::Info("observer: room " + order_.room + ": " + message);
      server::Reply reply = std::move(reply_);
      reply_ = nullptr;
      reply(Answer(status, taken, message));
    }
    if (client_.InRoom()) {
      client_.LeaveRoom(false);
      phase_ = Phase::Leaving;
    } else if (phase_ != Phase::Leaving) {
      client_.Disconnect();
      phase_ = Phase::Done;
    }
  }

  Order order_;
  server::Reply reply_;
  const server::Router& routes_;
  rooms::RoomClient client_;
  Phase phase_ = Phase::Connecting;
  int64_t started_ = 0;
  int64_t retryAt_ = 0;
  bool waitedForPlace_ = false;
  std::string told_;
};

struct ObserverModule::Impl {
  explicit Impl(roomsrv::RoomsModule& r) : rooms(r) {}

  void Run() {
    std::vector<std::unique_ptr<Job>> jobs;
    std::unique_lock lock(mutex);
    while (!stopping) {
      for (Posted& p : orders) jobs.push_back(std::make_unique<Job>(std::move(p.order), std::move(p.reply), rooms, *routes));
      orders.clear();
      lock.unlock();
      std::erase_if(jobs, [](const std::unique_ptr<Job>& j) { return !j->Step(); });
      lock.lock();
      // Jobs have to be polled, so the wait lasts 2 ms at most; a new order or Stop ends it
      // sooner. The mutex is free while jobs are stepped, so posts can be queued during a match
      // creation.
      wake.wait_for(lock, std::chrono::milliseconds(2), [this] { return stopping || !orders.empty(); });
    }
    lock.unlock();
    jobs.clear();  // an unfinished job's reply, dropped, answers 500
  }

  struct Posted {
    Order order;
    server::Reply reply;
  };
  roomsrv::RoomsModule& rooms;
  const server::Router* routes = nullptr;
  // Guards orders and stopping, which the HTTP handler, Stop and the worker share.
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Posted> orders;
  bool stopping = false;
  std::thread worker;
};

ObserverModule::ObserverModule(roomsrv::RoomsModule& rooms) : impl_(std::make_shared<Impl>(rooms)) {}

ObserverModule::~ObserverModule() { Stop(); }

// Call it once: assigning to a std::thread that is still running ends the process. The route holds
// the Impl weakly and answers 503 when it is gone, but it keeps a plain pointer to the context,
// which must outlive the route's use.
void ObserverModule::Register(server::ModuleContext& context) {
  impl_->routes = &context.Routes();
  std::weak_ptr<Impl> weak = impl_;
  server::ModuleContext* ctx = &context;
  context.Routes().AddDeferred("POST", "/observer/match", [weak, ctx](const server::Request& request, server::Reply reply) {
    const auto caller = ctx->Authenticate(request);
    if (!caller) return reply(Answer(401, false, "log in first"));
    Order order;
    if (const auto why = ReadOrder(request, *caller, order)) return reply(Answer(400, false, *why));
    auto impl = weak.lock();
    if (!impl) return reply(Answer(503, false, "the observer has stopped"));
    {
      std::lock_guard lock(impl->mutex);
      // Checked under the same lock as the push, so that no order is queued after Stop has set the
      // flag.
      if (impl->stopping) return reply(Answer(503, false, "the observer has stopped"));
      impl->orders.push_back({std::move(order), std::move(reply)});
    }
    impl->wake.notify_all();
  });
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

// Can be called again, as the destructor does, because a joined thread is no longer joinable. It
// waits for the step in progress, even one that is creating a match.
void ObserverModule::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->worker.joinable()) impl_->worker.join();
}

}  // namespace observersrv
