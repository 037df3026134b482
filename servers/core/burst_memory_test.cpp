// Memory after a burst of large bodies: once the connections are gone the server holds
// no more than before (counted by this binary's own allocation functions on every
// thread), and with the C library's allocator the process's resident memory is back
// near where it was: the freed bytes went back to the system, not to the allocator.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "servers/core/module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

std::atomic<std::int64_t> held{0}, most{0};

void* Take(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  const std::int64_t now = held += static_cast<std::int64_t>(malloc_usable_size(p));
  for (std::int64_t m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
  }
  return p;
}

void Give(void* p) noexcept {
  if (!p) return;
  held -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

namespace {

namespace st = server::testing;

class Token : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    return token == "good" ? std::optional<server::Identity>(server::Identity{7, "ann"}) : std::nullopt;
  }
};

// A route that takes large bodies from a live session.
class Uploads : public server::Module {
 public:
  std::string_view Name() const override { return "uploads"; }
  void Register(server::ModuleContext& context) override {
    context.SetIdentities(std::make_shared<Token>());
    context.Routes().Add(
        "POST", "/upload", [](const server::Request& q) { return server::Response::Text(200, std::to_string(q.body.size())); }, true);
  }
};

// Bytes of this process in memory (none to count under a sanitizer's allocator, which
// keeps freed memory in quarantine on purpose).
std::int64_t Resident() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
#else
  return 0;
#endif
}

// The most bytes this process has had in memory at once (VmHWM), 0 where Resident counts none.
std::int64_t ResidentPeak() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
#endif
  return 0;
}

TEST(BurstMemory, AfterABurstOfLargeBodiesTheServerHoldsWhatItHeldBefore) {
  server::TestServer s([](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<Uploads>());
    return m;
  });
  const std::string body(4 * 1024 * 1024 - 1024, 'x');
  const std::vector<std::pair<std::string, std::string>> headers{{"Authorization", "b good"}, {"Content-Type", "text/plain"}};
  ASSERT_EQ(st::Call(s.Port(), "POST", "/upload", "small", headers).status, 200);  // every thread and pool woken once
  // The uploads all at once, then one after another (as a busy machine may serve them):
  // each way the memory goes back.
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together ? "the uploads at once" : "the uploads one after another");
    const std::int64_t before = held.load(), residentBefore = Resident();
    most = before;
    std::vector<std::thread> burst;
    std::atomic<int> answered{0};
    for (int i = 0; i < 16; ++i) {
      burst.emplace_back([&] { answered += st::Call(s.Port(), "POST", "/upload", body, headers).body == std::to_string(body.size()); });
      if (!together) burst.back().join();
    }
    for (auto& t : burst)
      if (t.joinable()) t.join();
    ASSERT_EQ(answered.load(), 16);
    EXPECT_GE(most.load() - before, static_cast<std::int64_t>(body.size())) << "the bodies were held while they were read";
    // The sessions end as their connections close, and the housekeeping gives memory back:
    // less than half a body stays in memory (a body's bytes kept by the allocator for later
    // would be over it), however many bodies were held at once.
    const std::int64_t slack = 1024 * 1024, added = ResidentPeak() - residentBefore;
    const std::int64_t mostKept = static_cast<std::int64_t>(body.size()) / 2;
    const auto kept = [&] { return Resident() - residentBefore; };
    for (int i = 0; i < 1000 && (held.load() - before > slack || kept() > mostKept); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(held.load() - before, slack) << "bytes the server still holds after the burst";
    EXPECT_LE(kept(), mostKept) << "bytes still in memory after the burst (the process's peak is " << added << " over the start)";
  }
}

}  // namespace
