#include "app/discfootball-sim/online_run.h"
#include "app/discfootball-sim/runner_answers.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/data_paths.h"
#include "platform/engine/protected_storage.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"

namespace {

using Json = nlohmann::json;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> b(bytes);
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) return {};
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) s += kDigits[c >> 4], s += kDigits[c & 15];
  return s;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "discfootball-sim: %s\n", message.c_str());
  return 1;
}

// One HTTP call, waited for (a bounded time).
http::Response Call(http::CurlHttpClient& client, http::Request request) {
  http::Response out;
  bool done = false;
  client.Send(std::move(request), [&](const http::Response& r) {
    out = r;
    done = true;
  });
  const int64_t until = NowMs() + 30000;
  while (!done && NowMs() < until) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return out;
}

struct Account {
  std::string Name, Password, Token;
};

// The runner's throwaway accounts for one server and room, kept encrypted; a process
// holds the lock of the account it plays as, so a restarted side takes back its own
// place and a second side gets another account.
class AccountClaim {
 public:
  explicit AccountClaim(const OnlineRunOptions& o)
      : prefix_(o.Host + ":" + std::to_string(o.Port) + "/" + o.Room + "/"), key_(std::to_string(std::hash<std::string>{}(prefix_))) {}
  ~AccountClaim() {
    if (lock_ >= 0) close(lock_);
  }

  // The first account nobody holds; a new index when all are held.
  int Claim() {
    std::error_code ec;
    const std::filesystem::path dir = engine::PersistentDataPath() / "online-runner";
    std::filesystem::create_directories(dir, ec);
    for (int i = 0; i < 64; ++i) {
      const std::string path = (dir / (key_ + "." + std::to_string(i) + ".lock")).string();
      const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
      if (fd < 0) return -1;
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock_ = fd;
        // Each account has its own files: sides starting together never write the same one.
        const std::string name = "online-runner-" + key_ + "." + std::to_string(i);
        storage_.emplace(engine::PersistentDataPath() / (name + ".bin"), engine::KeyFolderPath() / (name + ".key"));
        return index_ = i;
      }
      close(fd);
    }
    return -1;
  }
  std::optional<Account> Stored() const {
    const auto v = storage_->Get(prefix_ + std::to_string(index_));
    if (!v) return std::nullopt;
    const size_t cut = v->find('\n');
    if (cut == std::string::npos) return std::nullopt;
    return Account{v->substr(0, cut), v->substr(cut + 1), {}};
  }
  bool Store(const Account& a) { return storage_->Set(prefix_ + std::to_string(index_), a.Name + "\n" + a.Password); }

 private:
  std::string prefix_;
  std::string key_;
  std::optional<engine::ProtectedStorage> storage_;
  int lock_ = -1;
  int index_ = -1;
};

std::string Base(const OnlineRunOptions& o) {
  return std::string(o.CaFile.empty() ? "http" : "https") + "://" + o.Host + ":" + std::to_string(o.Port) + "/api";
}

bool LogIn(http::CurlHttpClient& http, const OnlineRunOptions& o, Account& a, std::string& error) {
  http::Request r;
  r.method = http::Method::Post;
  r.url = Base(o) + "/auth/loginwithTavrin";
  r.SetHeader("Content-Type", "application/json");
  r.SetBody(Json{{"userName", a.Name}, {"password", a.Password}, {"fcmToken", ""}, {"uid", "runner"}, {"loginType", "mobile"}}.dump());
  const http::Response res = Call(http, std::move(r));
  const auto token = res.Finished() ? runner::LogInToken(res.status, res.body) : std::nullopt;
  if (!token) {
    error = "log-in of " + a.Name + " failed (" + (res.Finished() ? "status " + std::to_string(res.status) : res.error) + ")";
    return false;
  }
  a.Token = *token;
  dflog::AddSecret(a.Token);
  return true;
}

bool Register(http::CurlHttpClient& http, const OnlineRunOptions& o, Account& a, std::string& error) {
  a.Name = "sim-" + RandomHex(6);
  a.Password = RandomHex(16);
  dflog::AddSecret(a.Password);
  http::Request r;
  r.method = http::Method::Post;
  r.url = Base(o) + "/auth/registerWithTavrim";
  r.SetForm({{"userName", a.Name}, {"password", a.Password}, {"confirmPassword", a.Password}, {"countryOfRecidence", "Kenya"}});
  const http::Response res = Call(http, std::move(r));
  if (!res.Finished() || !runner::RegistrationAccepted(res.body)) {
    error = "registration failed (" +
            (res.Finished() ? "status " + std::to_string(res.status) + ": " + runner::ShownAnswer(res.body) : res.error) + ")";
    return false;
  }
  return true;
}

// Getting into the room and back into it: a lost connection is taken up again and a
// place the server still keeps is taken back, each retried with a growing pause, and
// the time out of the room is bounded so a side that cannot get back says why.
class Session : public rooms::RoomCallbacks {
 public:
  static constexpr int64_t kAwayLimitMs = 60000;
  static constexpr int64_t kFirstPauseMs = 100, kLongestPauseMs = 2000;

  Session(rooms::RoomClient& c, const OnlineRunOptions& o) : client_(c), o_(o), awaySince_(NowMs()) {
    c.AddCallbackTarget(this);
  }
  ~Session() override { client_.RemoveCallbackTarget(this); }

  void OnConnectedToMaster() override {
    if (!client_.InRoom() && !rejoining_) Enter();
    rejoining_ = false;
  }
  void OnJoinedRoom() override {
    awaySince_ = -1;
    pauseMs_ = kFirstPauseMs;
  }
  void OnJoinRoomFailed(int16_t code, const std::string& message) override {
    // A restarted side finds its old place kept for it: take it back. An active one too: the
    // old connection of a killed side may not have been noticed as gone yet.
    if (code == rooms::codes::kInactiveMemberExists || code == rooms::codes::kActiveMemberExists) {
      why_ = "taking back the place in room " + o_.Room + " was refused (" + std::to_string(code) + ": " + message + ")";
      rejoinAt_ = NowMs() + Pause();
      return;
    }
    failure = "joining room " + o_.Room + " failed with " + std::to_string(code) + ": " + message;
  }
  void OnDisconnected(rooms::DisconnectCause cause) override {
    if (cause == rooms::DisconnectCause::ClientLogic) return;
    if (cause == rooms::DisconnectCause::AuthTicketExpired) {
      failure = "the room service refused this player's session";
      return;
    }
    dflog::Warning("online: disconnected (cause " + std::to_string(static_cast<int>(cause)) + "); rejoining");
    why_ = "the connection was lost (cause " + std::to_string(static_cast<int>(cause)) + ")";
    if (awaySince_ < 0) awaySince_ = NowMs();
    rejoinAt_ = -1;
    reconnectAt_ = NowMs() + Pause();
  }

  // Once a loop: the reconnection or rejoin that is due, and the bound on the time away.
  void Tick() {
    const int64_t now = NowMs();
    if (awaySince_ >= 0 && now - awaySince_ > kAwayLimitMs && failure.empty())
      failure = "not in room " + o_.Room + " for " + std::to_string(kAwayLimitMs / 1000) + " s: " + (why_.empty() ? "no answer" : why_);
    if (rejoinAt_ >= 0 && now >= rejoinAt_ && client_.State() == rooms::ClientState::ConnectedToMaster) {
      rejoinAt_ = -1;
      if (!client_.RejoinRoom(o_.Room)) failure = "the room client refused to rejoin room " + o_.Room;
    }
    if (reconnectAt_ >= 0 && now >= reconnectAt_ && client_.State() == rooms::ClientState::Disconnected) {
      reconnectAt_ = -1;
      rejoining_ = client_.ReconnectAndRejoin();
      if (!rejoining_ && !client_.ReconnectToMaster()) failure = "the room client refused to reconnect";
    }
  }

  std::string failure;

 private:
  void Enter() {
    rooms::EnterRoomParams p;
    p.RoomName = o_.Room;
    p.Options.PlayerTtlMs = 450000;
    p.Options.Plugins = {"QuantumPlugin"};
    if (!client_.JoinOrCreateRoom(p)) failure = "the room client refused to join room " + o_.Room;
  }
  // The pause before the next try: doubled each time, up to the longest.
  int64_t Pause() {
    const int64_t p = pauseMs_;
    pauseMs_ = std::min(pauseMs_ * 2, kLongestPauseMs);
    return p;
  }

  rooms::RoomClient& client_;
  const OnlineRunOptions& o_;
  bool rejoining_ = false;
  int64_t awaySince_;   // -1 while in the room
  int64_t rejoinAt_ = -1, reconnectAt_ = -1;
  int64_t pauseMs_ = kFirstPauseMs;
  std::string why_;     // what last kept this side out of the room
};

}  // namespace

int RunOnline(const OnlineRunOptions& o) {
  // The network's warnings are what a person needs when a side cannot get on: on stderr.
  dflog::AddSink([](dflog::Level level, std::string_view line) {
    if (level >= dflog::Level::Warning) std::fprintf(stderr, "discfootball-sim: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  AccountClaim claim(o);
  if (claim.Claim() < 0) return Fail("no account slot free under " + engine::PersistentDataPath().string());
  http::CurlHttpClient::Options ho;
  ho.caBundlePath = o.CaFile;
  http::CurlHttpClient http(ho);
  std::string error;
  Account account;
  bool ready = false;
  if (auto stored = claim.Stored()) {
    account = *stored;
    dflog::AddSecret(account.Password);
    ready = LogIn(http, o, account, error);
  }
  if (!ready) {
    if (!Register(http, o, account, error) || !LogIn(http, o, account, error)) return Fail(error);
    if (!claim.Store(account)) return Fail("the throwaway account could not be stored");
  }

  rooms::RoomClient client;
  Session session(client, o);
  std::unique_ptr<online::OnlineMatch> match = online::OnlineMatch::Create(client, o.Match, error);
  if (!match) return Fail(error);
  rooms::ConnectSettings cs;
  cs.Server.Host = o.Host;
  cs.Server.Port = o.Port;
  cs.Server.Tls = !o.CaFile.empty();
  cs.Server.CaFile = o.CaFile;
  cs.UserId = account.Name;
  cs.Token = account.Token;
  if (!client.Connect(cs)) return Fail("the room client refused to connect");
  const int64_t until = NowMs() + 15 * 60 * 1000;
  // A room where no step is confirmed for this long has lost the other side for good.
  constexpr int64_t kStillLimitMs = 120000;
  int64_t movedAt = NowMs();
  int32_t shownSlot = -1, shownStep = 0, lastStep = -1, shownResyncs = 0;
  for (;;) {
    while (!match->Ended()) {
      // Progress lines, for a person watching and for tests that act mid-match.
      if (!o.Quiet && match->Slot() != shownSlot) {
        shownSlot = match->Slot();
        if (shownSlot >= 0) std::printf("joined %s as slot %d\n", o.Room.c_str(), shownSlot), std::fflush(stdout);
      }
      if (!o.Quiet && match->VerifiedSteps() >= shownStep + 250) {
        shownStep = match->VerifiedSteps() / 250 * 250;
        std::printf("step %d\n", shownStep);
        std::fflush(stdout);
      }
      if (NowMs() > until) return Fail("the match did not end in 15 minutes");
      if (match->VerifiedSteps() != lastStep || !client.InRoom()) {
        lastStep = match->VerifiedSteps();
        movedAt = NowMs();
      } else if (NowMs() - movedAt > kStillLimitMs) {
        return Fail("no step of the match in room " + o.Room + " came for " + std::to_string(kStillLimitMs / 1000) +
                    " s (at step " + std::to_string(lastStep) + "): the other side is not playing");
      }
      if (!session.failure.empty()) return Fail(session.failure);
      if (!match->Error().empty()) return Fail(match->Error());
      if (!o.Quiet && match->Resyncs() != shownResyncs) {
        shownResyncs = match->Resyncs();
        std::printf("the server says this side went wrong (first at step %d): it follows the room's log again\n", match->DesyncStep());
        std::fflush(stdout);
      }
      client.Service();
      match->Update(NowMs());
      session.Tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Let the last checksums reach the server: a mismatch it finds now is mended from the
    // room's log too, and a match this side ended wrongly goes on.
    for (int i = 0; i < 50 && match->Ended(); ++i) {
      client.Service();
      match->Update(NowMs());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!match->Error().empty()) return Fail(match->Error());
    if (match->Ended()) break;
  }
  std::printf("%s\n", match->Result().c_str());
  std::fflush(stdout);
  client.LeaveRoom();
  for (int i = 0; i < 20 && client.InRoom(); ++i) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  client.Disconnect();
  return 0;
}
