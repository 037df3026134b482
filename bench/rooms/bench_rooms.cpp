// The room service under the load of many live matches. First the service on its
// own, in process (no sockets): the CPU it spends on each message of a lockstep
// relay, which does not depend on what else the machine runs. Then N rooms
// (1,000 unless `bench_rooms N`) of two clients each on loopback for 60 s of game
// time (3,600 steps sent at the game's own 60 steps a second, so about a minute of
// wall time; bounded by a deadline): the relay latency - from the server taking
// the input that completes a step to both members having it - the server's CPU
// for each message, its memory per room, and whether every match ended on the
// same checksum on both sides. Most rooms' clients send a bot's scripted inputs
// and fold every confirmed step into a checksum that both sides report each step,
// as a match does; `--sim K` rooms (10 unless given) play the real simulation
// with the autopilot on both sides instead. The server runs in a child process
// of its own and the clients in this one, so the server's CPU and memory are
// its own and the clients do not share its allocator or threads.

#include <dirent.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <queue>
#include <thread>

#include "app/online_match/online_match.h"
#include "platform/log/log.h"
#include "platform/rooms/websocket_transport.h"
#include "servers/room_module/rooms_module.h"
#include "tests/server_harness/test_server.h"

namespace {

int roomCount = 1000;  // `bench_rooms N` plays N rooms instead (a quicker look)
int simRooms = 10;     // `--sim K`: rooms whose sides run the real simulation
int ioThreads = 0;     // `--io T`: the server's socket threads (0: its own default)
constexpr int32_t kSteps = 3600;
constexpr int64_t kDeadlineUs = 240LL * 1000 * 1000;  // the socket run ends here, finished or not

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token.substr(0, 2) != "t-") return std::nullopt;
    // Each client its own account: the server gives an account one seat in a room and a
    // few rooms of its own, so one id for all would leave every room without its second side.
    const std::string name(token.substr(2));
    return server::Identity{static_cast<int64_t>(std::hash<std::string>{}(name) >> 1) + 1, name};
  }
};
class WithTokens : public server::Module {
 public:
  std::string_view Name() const override { return "tokens"; }
  void Register(server::ModuleContext& c) override { c.SetIdentities(std::make_shared<Tokens>()); }
};

// A room's row of step times: a few spare past the last step.
constexpr size_t kRow = kSteps + 8;

int RoomIndex(const std::string& name) { return name.size() > 1 && name[0] == 'b' ? std::atoi(name.c_str() + 1) : -1; }

// A bot's input for a step: an aim held for about half a second, and now and then a command.
rooms::proto::SlotStep ScriptedInput(int room, int side, int32_t step) {
  uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(room) << 20) ^ (static_cast<uint64_t>(side) << 16) ^ static_cast<uint64_t>(step / 30);
  h *= 1099511628211ull;
  rooms::proto::SlotStep in;
  in.Input = static_cast<uint32_t>(h >> 16);
  if (step % 240 == 7 + side) {
    in.Flags = 4;  // a command rides on this step
    in.Payload = {1, static_cast<uint8_t>(step), static_cast<uint8_t>(room)};
  }
  return in;
}

struct Side : rooms::RoomCallbacks {
  int room = 0, side = 0;
  std::vector<std::atomic<int64_t>>* delivered = nullptr;  // when this side had each step
  std::vector<int64_t>* arrived = nullptr;  // when its socket brought the message with each step
  int64_t newsAt = 0;  // when its socket brought something since it was last served
  std::unique_ptr<rooms::RoomClient> client;
  int64_t nextLook = 0;  // when the client is serviced even with nothing new (pings, held checksums)
  int64_t wakeAt = -1;   // when it is in its thread's queue of wakes (-1: not)
  bool hasNews = false;  // in its thread's list of sides with news
  std::unique_ptr<online::OnlineMatch> match;  // null for a scripted side
  // A scripted side: every confirmed step folded in order; its input sent a few steps ahead at the game's pace.
  uint64_t checksum = 1469598103934665603ull;
  std::deque<uint64_t> toReport;  // the checksum after each verified step not yet reported
  int32_t verified = 0, reported = 0, nextSend = 0;
  int64_t startedAt = -1;
  std::string error;

  void OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) override {
    const int64_t now = NowUs();
    auto& row = *delivered;
    for (size_t i = 0; i < steps.size(); ++i)
      if (static_cast<size_t>(first) + i < row.size()) {
        row[static_cast<size_t>(first) + i].store(now, std::memory_order_relaxed);
        (*arrived)[static_cast<size_t>(first) + i] = newsAt > 0 ? newsAt : now;
      }
    if (match) return;
    for (size_t i = 0; i < steps.size(); ++i) {
      const int32_t n = first + static_cast<int32_t>(i);
      // Past the match's last step the server goes on confirming empty steps on its time-out;
      // a side still serviced for another room would fold in more of them than its partner.
      if (n < verified || n >= kSteps) continue;
      if (n > verified) error = "a gap before step " + std::to_string(n);
      for (const auto& slot : steps[i]) {
        for (uint64_t v : {uint64_t{slot.Input}, uint64_t{slot.Flags}, uint64_t{slot.Payload.size()}}) checksum = (checksum ^ v) * 1099511628211ull;
        for (uint8_t b : slot.Payload) checksum = (checksum ^ b) * 1099511628211ull;
      }
      toReport.push_back(checksum);
      ++verified;
    }
  }
  bool Ended() const { return match ? match->Ended() : verified >= kSteps; }
  bool Failed() const { return match ? !match->Error().empty() : !error.empty(); }
  std::string Result() const { return match ? match->Result() : std::to_string(checksum); }
  int32_t LastToSend(int64_t nowMs) const {
    return std::min<int32_t>({verified + 2, static_cast<int32_t>((nowMs - startedAt) * 60 / 1000), kSteps - 1});
  }
  // When this side has something to do next without news from its socket: its next input
  // at the pace (if the steps it has allow it), or a look (pings, held checksums).
  int64_t NextWake(int64_t nowMs) const {
    int64_t at = nextLook;
    if (startedAt >= 0 && nextSend < kSteps && nextSend <= verified + 2) at = std::min(at, startedAt + (int64_t{nextSend} * 1000 + 59) / 60);
    return std::max(at, nowMs + 1);
  }
  void Update(int64_t nowMs) {
    if (match) return match->Update(nowMs);
    if (!client->InRoom() || !client->LocalPlayer()) return;
    for (; !toReport.empty(); toReport.pop_front()) client->SendChecksum(reported++, toReport.front());
    if (startedAt < 0) startedAt = nowMs;
    const int32_t last = LastToSend(nowMs);
    for (; nextSend <= last; ++nextSend) {
      rooms::proto::SlotStep in = ScriptedInput(room, side, nextSend);
      client->SendInput(nextSend, in.Input, in.Flags, std::move(in.Payload));
    }
  }
};

// The service alone: `rooms` rooms of two members relay `steps` steps (each side an
// input a step, carrying its checksum of the step before) through RoomService, answers dropped. Prints the
// service's CPU per message handled (received or sent).
class Discard : public roomsrv::Outbox {
 public:
  void Send(roomsrv::ConnId, roomsrv::Shared) override {}
  void Close(roomsrv::ConnId) override {}
};

void ServiceAlone(int rooms, int32_t steps) {
  Discard out;
  roomsrv::Limits limits;
  limits.MaxRooms = rooms + 10;
  limits.MessagesPerSecond = 1000000000;
  roomsrv::RoomService service(limits, out, [](const std::string& user, const std::string&, std::function<void(std::optional<roomsrv::Verified>)> done) {
    done(roomsrv::Verified{static_cast<int64_t>(std::hash<std::string>{}(user) >> 1), user});
  });
  namespace proto = rooms::proto;
  int64_t now = 1;
  const auto send = [&](roomsrv::ConnId c, const proto::Message& m) {
    const std::vector<uint8_t> bytes = proto::Encode(m);
    service.Receive(c, bytes, now);
  };
  for (int r = 0; r < rooms; ++r)
    for (int k = 0; k < 2; ++k) {
      const roomsrv::ConnId c = static_cast<roomsrv::ConnId>(2 * r + k + 1);
      service.Open(c, now);
      send(c, proto::Hello{"u" + std::to_string(c), "t", "bench"});
      proto::EnterRoom e;
      e.Mode = proto::EnterMode::JoinOrCreate;
      e.Name = "s" + std::to_string(r);
      send(c, e);
    }
  // The messages as the clients send them (the checksum of the step before riding on
  // each input), encoded before the clock starts.
  std::vector<std::vector<uint8_t>> inputs;
  const auto before = service.Stats();
  double cpu = 0;
  for (int32_t step = 0; step < steps; ++step) {
    inputs.clear();
    for (int r = 0; r < rooms; ++r)
      for (int k = 0; k < 2; ++k) {
        const proto::SlotStep in = ScriptedInput(r, k, step);
        proto::SendInput m{step, in.Input, in.Flags, in.Payload, step - 1, {}, {}};
        if (step > 0) m.Checksums.push_back(12345u + static_cast<uint64_t>(step - 1));
        inputs.push_back(proto::Encode(m));
      }
    const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    ++now;
    for (size_t i = 0; i < inputs.size(); ++i) service.Receive(static_cast<roomsrv::ConnId>(i + 1), inputs[i], now);
    if (step % 16 == 0) service.Tick(now);
    cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
  }
  const auto after = service.Stats();
  const int64_t messages = after.MessagesReceived - before.MessagesReceived + after.MessagesSent - before.MessagesSent;
  std::printf("service alone (no sockets): %d rooms x %d steps, %lld messages, %.2f us CPU a message (%.2f us a confirmed step); "
              "%lld steps confirmed, %lld desyncs\n",
              rooms, steps, static_cast<long long>(messages), cpu * 1e6 / static_cast<double>(std::max<int64_t>(1, messages)),
              cpu * 1e6 / static_cast<double>(std::max<int64_t>(1, after.StepsConfirmed - before.StepsConfirmed)),
              static_cast<long long>(after.StepsConfirmed - before.StepsConfirmed), static_cast<long long>(after.Desyncs));
}

long RssKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// How long this process's threads have waited, runnable, for a core (the scheduler's own
// count): on a machine with more runnable threads than cores, this is where latency goes.
double RunQueueWaitSeconds() {
  double total = 0;
  DIR* d = opendir("/proc/self/task");
  if (!d) return 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream f(std::string("/proc/self/task/") + e->d_name + "/schedstat");
    unsigned long long onCpu = 0, waited = 0;
    if (f >> onCpu >> waited) total += static_cast<double>(waited) / 1e9;
  }
  closedir(d);
  return total;
}

// What the server's process tells the clients' process, in memory both share.
struct ServerReport {
  std::atomic<int32_t> port{0};   // set once the server listens
  std::atomic<int32_t> stop{0};   // set by the clients' process when its clients are done
  std::atomic<int32_t> done{0};   // set once the figures below are written
  int64_t stepsConfirmed = 0, stepsTimedOut = 0, desyncs = 0, received = 0, sent = 0;
  int64_t roomBytesMid = 0;  // the service's own count, at half time
  long rssStartKb = 0, rssMidKb = 0;
  double cpuS = 0;  // the whole server process
  double waitedS = 0;  // its threads' time runnable but without a core
};

template <class T>
T* SharedMemory(size_t count) {
  void* p = mmap(nullptr, sizeof(T) * count, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    std::perror("mmap");
    std::exit(2);
  }
  T* items = static_cast<T*>(p);
  for (size_t i = 0; i < count; ++i) new (items + i) T();
  return items;
}

// The server's process: the room server on loopback until the clients' process says stop.
// It stamps when each step was confirmed (the clock is the machine's, the same in both processes).
int RunServer(ServerReport& report, std::atomic<int64_t>* confirmed) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the bench
  roomsrv::Limits limits;
  limits.MaxRooms = roomCount + 10;
  limits.MessagesPerSecond = 1000000;  // the clients run faster than real time
  limits.StepTimeoutMs = 1000;
  roomsrv::RoomsModule* module = nullptr;
  const long rssStart = RssKb();
  server::TestServer server(
      [&](const server::ServerConfig&) {
        std::vector<std::unique_ptr<server::Module>> m;
        m.push_back(std::make_unique<WithTokens>());
        auto rooms = std::make_unique<roomsrv::RoomsModule>(limits);
        rooms->SetStepObserver([confirmed](const std::string& room, int32_t first, size_t count) {
          const int r = RoomIndex(room);
          if (r < 0 || r >= roomCount) return;
          const int64_t now = NowUs();
          for (size_t i = 0; i < count; ++i)
            if (first >= 0 && static_cast<size_t>(first) + i < kRow) confirmed[static_cast<size_t>(r) * kRow + static_cast<size_t>(first) + i].store(now, std::memory_order_relaxed);
        });
        module = rooms.get();
        m.push_back(std::move(rooms));
        return m;
      },
      [](server::ServerConfig& c) {
        c.maxConnections = 2 * roomCount + 100;
        c.maxConnectionsPerAddress = c.maxConnections;  // every client is on loopback
        c.quiet = true;
        c.ioThreads = ioThreads;
      });
  report.rssStartKb = rssStart;
  report.port = server.Port();
  const int64_t until = NowUs() + kDeadlineUs + 60LL * 1000 * 1000;
  bool halfTaken = false;
  while (!report.stop.load() && NowUs() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The cheap counters while waiting; the room state is counted once, at half time.
    if (!halfTaken && module->Stats(false).StepsConfirmed >= int64_t{roomCount} * kSteps / 2) {
      halfTaken = true;
      report.rssMidKb = RssKb();
      report.roomBytesMid = static_cast<int64_t>(module->Stats(true).ApproxBytes);
    }
  }
  const auto stats = module->Stats(false);
  report.cpuS = ProcessCpuSeconds();
  report.waitedS = RunQueueWaitSeconds();
  report.stepsConfirmed = stats.StepsConfirmed;
  report.stepsTimedOut = stats.StepsTimedOut;
  report.desyncs = stats.Desyncs;
  report.received = stats.MessagesReceived;
  report.sent = stats.MessagesSent;
  report.done = 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sim" && i + 1 < argc) simRooms = std::max(0, std::atoi(argv[++i]));
    else if (a == "--io" && i + 1 < argc) ioThreads = std::max(0, std::atoi(argv[++i]));
    else roomCount = std::max(1, std::atoi(argv[i]));
  }
  simRooms = std::min(simRooms, roomCount);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is printed, also into a pipe
  dflog::SetConsoleEnabled(false);
  ServiceAlone(std::min(roomCount, 1000), 600);

  // The server runs in a process of its own, so that its figures are its own: the
  // clients' threads neither share its process nor its allocator. Forked while this
  // process has no other thread.
  ServerReport& report = *SharedMemory<ServerReport>(1);
  std::atomic<int64_t>* confirmed = SharedMemory<std::atomic<int64_t>>(static_cast<size_t>(roomCount) * kRow);
  std::fflush(stdout);
  const pid_t serverPid = fork();
  if (serverPid < 0) {
    std::perror("fork");
    return 2;
  }
  if (serverPid == 0) _exit(RunServer(report, confirmed));
  for (const int64_t until = NowUs() + 30LL * 1000 * 1000; report.port.load() == 0 && NowUs() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const uint16_t port = static_cast<uint16_t>(report.port.load());
  if (port == 0) {
    std::printf("the server's process did not start\n");
    kill(serverPid, SIGKILL);
    waitpid(serverPid, nullptr, 0);
    return 2;
  }

  std::vector<std::vector<std::atomic<int64_t>>> delivered[2];
  for (auto& side : delivered) {
    side = std::vector<std::vector<std::atomic<int64_t>>>(static_cast<size_t>(roomCount));
    for (auto& v : side) v = std::vector<std::atomic<int64_t>>(kRow);
  }
  std::vector<std::vector<int64_t>> arrived[2];
  for (auto& side : arrived) side.assign(static_cast<size_t>(roomCount), std::vector<int64_t>(kRow));
  const int threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
  std::printf("%d rooms of two clients (%d of them simulating with the autopilot, the rest scripted bots), %d steps each "
              "(60 s of game time); the server in its own process, the clients in another on %d threads\n",
              roomCount, simRooms, kSteps, threads);
  std::atomic<int> ended{0}, failed{0};
  std::atomic<int64_t> clientsWaitedNs{0};  // each client thread's run-queue wait, added as it ends
  // Each client thread's sockets run on its own context, which outlives that thread's clients.
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts;
  for (int t = 0; t < threads; ++t) contexts.push_back(std::make_unique<boost::asio::io_context>());
  std::vector<std::vector<std::unique_ptr<Side>>> groups(static_cast<size_t>(threads));
  const int64_t start = NowUs();
  const double clientsCpuBefore = ProcessCpuSeconds();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      boost::asio::io_context& io = *contexts[static_cast<size_t>(t)];
      auto& sides = groups[static_cast<size_t>(t)];
      // The sides whose socket brought something (told by the transport as it comes), and
      // when each side is due next: a pass then costs only what has something to do.
      std::vector<size_t> news;
      std::priority_queue<std::pair<int64_t, size_t>, std::vector<std::pair<int64_t, size_t>>, std::greater<>> wakes;
      std::vector<size_t> simulating;
      for (int r = t; r < roomCount; r += threads)
        for (int s = 0; s < 2; ++s) {
          auto side = std::make_unique<Side>();
          side->room = r;
          side->side = s;
          side->delivered = &delivered[s][static_cast<size_t>(r)];
          side->arrived = &arrived[s][static_cast<size_t>(r)];
          const size_t index = sides.size();
          const bool simulates = r < simRooms;
          side->client = std::make_unique<rooms::RoomClient>([&io, &news, index, simulates, s = side.get()] {
            auto t = std::make_unique<rooms::WebSocketTransport>(io);
            // A simulating side is looked at every pass anyway.
            if (!simulates)
              t->SetOnNews([&news, index, s] {
                if (s->newsAt == 0) s->newsAt = NowUs();
                if (s->hasNews) return;
                s->hasNews = true;
                news.push_back(index);
              });
            return std::unique_ptr<rooms::Transport>(std::move(t));
          });
          side->client->AddCallbackTarget(side.get());
          online::Options o;
          o.Match.Seed = r + 1;
          o.Match.Mode = Gameplay::RegularTime;
          o.Match.Minutes = 10;
          o.StepsPerSecond = 60;  // the game's pace: the relay sees the load of 1,000 live matches
          o.StopAfterSteps = kSteps;
          std::string error;
          if (simulates) {
            side->match = online::OnlineMatch::Create(*side->client, o, error);
            simulating.push_back(index);
          }
          rooms::ConnectSettings cs;
          cs.Server.Port = port;
          cs.UserId = "u" + std::to_string(r) + "-" + std::to_string(s);
          cs.Token = "t-" + cs.UserId;
          cs.TimeoutMs = 60000;
          side->client->Connect(cs);
          sides.push_back(std::move(side));
        }
      std::vector<bool> entered(sides.size()), done(sides.size());
      int left = static_cast<int>(sides.size());
      const auto serve = [&](size_t i, int64_t nowMs) {
        Side& s = *sides[i];
        s.hasNews = false;
        // Pings go once a second and a checksum that no input follows at the second look:
        // a look every 100 ms is plenty, and each look of a side is a few cache misses.
        s.nextLook = nowMs + 100;
        s.client->Service();
        s.newsAt = 0;
        if (!entered[i] && s.client->IsConnectedAndReady() && !s.client->InRoom()) {
          rooms::EnterRoomParams p;
          p.RoomName = "b" + std::to_string(s.room);
          p.Options.PlayerTtlMs = 60000;
          entered[i] = s.client->JoinOrCreateRoom(p);
        }
        s.Update(nowMs);
        if (!done[i] && (s.Ended() || s.Failed())) {
          done[i] = true;
          --left;
          if (s.Failed()) ++failed;
          ++ended;
        }
        if (s.match) return;
        const int64_t at = s.NextWake(nowMs);
        if (at == s.wakeAt) return;
        s.wakeAt = at;
        wakes.emplace(at, i);
      };
      // Every side once, so each has its first wake in the queue.
      for (size_t i = 0; i < sides.size(); ++i) serve(i, NowUs() / 1000);
      const int64_t until = start + kDeadlineUs;
      while (left > 0 && NowUs() < until) {
        // Wait (briefly) for the sockets rather than spin: the server shares the machine.
        io.run_one_for(std::chrono::microseconds(500));
        io.poll();
        io.restart();
        const int64_t nowMs = NowUs() / 1000;
        // Serving a side runs no socket handler, so the list does not grow while it is gone over.
        for (size_t i : news) serve(i, nowMs);
        news.clear();
        while (!wakes.empty() && wakes.top().first <= nowMs) {
          const size_t i = wakes.top().second;
          const int64_t at = wakes.top().first;
          wakes.pop();
          if (sides[i]->wakeAt == at) serve(i, nowMs);  // else an older wake, moved since
        }
        for (size_t i : simulating) serve(i, nowMs);
      }
      std::ifstream f("/proc/thread-self/schedstat");
      unsigned long long onCpu = 0, waited = 0;
      if (f >> onCpu >> waited) clientsWaitedNs += static_cast<int64_t>(waited);
    });
  }
  for (auto& w : workers) w.join();
  const double wallS = static_cast<double>(NowUs() - start) / 1e6;
  const double clientsCpuS = ProcessCpuSeconds() - clientsCpuBefore;
  report.stop = 1;
  int status = 0;
  waitpid(serverPid, &status, 0);
  if (!report.done.load()) {
    std::printf("the server's process ended without its figures (status %d)\n", status);
    return 2;
  }

  int same = 0, complete = 0;
  std::vector<int64_t> latencies, toSocket, inClient;
  constexpr int32_t kWindow = 600;  // 10 s of game time
  std::vector<std::vector<int64_t>> byWindow(static_cast<size_t>((kSteps + kWindow - 1) / kWindow));
  latencies.reserve(static_cast<size_t>(roomCount) * kSteps);
  std::vector<Side*> byRoom(2 * static_cast<size_t>(roomCount));
  for (auto& g : groups)
    for (auto& s : g) byRoom[static_cast<size_t>(2 * s->room + s->side)] = s.get();
  for (int r = 0; r < roomCount; ++r) {
    Side* a = byRoom[static_cast<size_t>(2 * r)];
    Side* b = byRoom[static_cast<size_t>(2 * r + 1)];
    if (a->Ended() && b->Ended()) ++complete;
    if (a->Ended() && b->Ended() && a->Result() == b->Result()) ++same;
    for (int32_t s = 0; s < kSteps; ++s) {
      const int64_t c = confirmed[static_cast<size_t>(r) * kRow + static_cast<size_t>(s)].load();
      const int64_t d = std::max(delivered[0][static_cast<size_t>(r)][static_cast<size_t>(s)].load(),
                                 delivered[1][static_cast<size_t>(r)][static_cast<size_t>(s)].load());
      if (c > 0 && d >= c) {
        latencies.push_back(d - c);
        byWindow[static_cast<size_t>(s / kWindow)].push_back(d - c);
      }
      for (int k = 0; k < 2; ++k) {
        const int64_t a = arrived[k][static_cast<size_t>(r)][static_cast<size_t>(s)];
        const int64_t dk = delivered[k][static_cast<size_t>(r)][static_cast<size_t>(s)].load();
        if (c > 0 && a >= c && r >= simRooms) toSocket.push_back(a - c);
        if (a > 0 && dk >= a && r >= simRooms) inClient.push_back(dk - a);
      }
    }
  }
  for (auto* v : {&latencies, &toSocket, &inClient}) std::sort(v->begin(), v->end());
  for (auto& v : byWindow) std::sort(v.begin(), v.end());
  auto of = [](const std::vector<int64_t>& v, double q) { return v.empty() ? 0.0 : static_cast<double>(v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))]) / 1000.0; };
  auto at = [&](double q) { return of(latencies, q); };
  std::printf("matches ended on both sides: %d of %d; the same result and checksum on both sides: %d (%d failed)\n", complete, roomCount,
              same, failed.load());
  std::printf("steps confirmed: %lld, of which timed out: %lld; desyncs reported: %lld\n", static_cast<long long>(report.stepsConfirmed),
              static_cast<long long>(report.stepsTimedOut), static_cast<long long>(report.desyncs));
  std::printf("relay latency (server takes the completing input -> both members have the step): p50 %.2f ms, p99 %.2f ms "
              "(aim: p99 < 5 ms), %zu steps\n", at(0.5), at(0.99), latencies.size());
  std::printf("  of which the server and the loopback (confirmed -> the member's socket has it): p50 %.2f ms, p99 %.2f ms; "
              "the clients' own loop (socket has it -> the client has it): p50 %.2f ms, p99 %.2f ms (scripted sides)\n",
              of(toSocket, 0.5), of(toSocket, 0.99), of(inClient, 0.5), of(inClient, 0.99));
  std::printf("  p99 by 10 s of game time:");
  for (const auto& v : byWindow) std::printf(" %.2f", of(v, 0.99));
  std::printf(" ms\n");
  const int64_t messages = report.received + report.sent;
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf("wall %.1f s (%.2f x real time per match); server process CPU %.1f s = %.0f%% of one core, %.1f%% of the %u cores; "
              "%.2f us of server CPU a message (%lld received, %lld sent: sockets, locks and the service), "
              "%.1f us a confirmed step (the figure that holds when the messages a step change)\n",
              wallS, kSteps / 60.0 / wallS, report.cpuS, report.cpuS / wallS * 100.0, report.cpuS / wallS * 100.0 / cores, cores,
              report.cpuS * 1e6 / static_cast<double>(std::max<int64_t>(1, messages)), static_cast<long long>(report.received),
              static_cast<long long>(report.sent), report.cpuS * 1e6 / static_cast<double>(std::max<int64_t>(1, report.stepsConfirmed)));
  std::printf("the clients' process: %.1f s CPU = %.0f%% of one core; its threads waited %.1f s for a core while runnable\n",
              clientsCpuS, clientsCpuS / wallS * 100.0, static_cast<double>(clientsWaitedNs.load()) / 1e9);
  std::printf("the server's threads waited %.1f s in all for a core while runnable (%.0f%% of their CPU time): "
              "the machine's other work, not the server's\n", report.waitedS, report.waitedS / std::max(0.001, report.cpuS) * 100.0);
  double load = 0;
  if (std::ifstream f("/proc/loadavg"); f) f >> load;
  std::printf("(wall-clock figures depend on the machine's load: load average %.1f on %u cores at the end)\n", load, cores);
  std::printf("memory: room state %.1f KiB a room at half time (the service's own count); server process RSS %.1f KiB a room\n",
              static_cast<double>(report.roomBytesMid) / 1024.0 / roomCount,
              static_cast<double>(report.rssMidKb - report.rssStartKb) / roomCount);
  return same == roomCount ? 0 : 1;
}
