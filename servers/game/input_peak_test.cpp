// What reading a hostile JSON body costs at its peak: the bytes held at once while it
// is read, counted by this binary's own allocation functions on the reading thread.
// A body is refused at the first thing wrong in it, and holds no more than its
// route's few fields on the way, whatever it is made of.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "servers/game/input.h"

namespace {

// Bytes this thread holds in memory from operator new while counting is on, and the most it held.
thread_local bool counting = false;
thread_local std::int64_t held = 0, peak = 0;

void* Take(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) throw std::bad_alloc();
  if (counting) {
    held += static_cast<std::int64_t>(malloc_usable_size(p));
    peak = std::max(peak, held);
  }
  return p;
}

void Give(void* p) noexcept {
  if (!p) return;
  if (counting) held -= static_cast<std::int64_t>(malloc_usable_size(p));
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

// The most bytes held at once while the body is read (beyond the body itself), and whether it was refused.
std::pair<std::int64_t, bool> PeakOfReading(const std::string& body) {
  static constexpr std::array kFields{game::Field{"userName", game::Kind::Text, true, 32},
                                      game::Field{"password", game::Kind::Text, true, 128},
                                      game::Field{"count", game::Kind::Int, false}};
  server::Request request;
  request.method = "POST";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  bool refused = false;
  held = peak = 0;
  counting = true;
  try {
    game::Input::Read(request, kFields);
  } catch (const game::BadRequest&) {
    refused = true;
  }
  counting = false;
  return {peak, refused};
}

std::string Repeat(const std::string& part, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += part;
  return out;
}

TEST(BodyPeak, AHostileJsonBodyIsRefusedHoldingLittleMoreThanItsOwnSize) {
  constexpr std::size_t kBody = 256 * 1024;
  std::string manyNames = "{";
  for (int i = 0; manyNames.size() < kBody; ++i) manyNames += "\"k" + std::to_string(i) + "\":0,";
  manyNames += "\"userName\":\"ann\"}";
  struct Case {
    const char* what;
    std::string body;
    std::int64_t most;  // bytes held at once, at most
  } cases[] = {
      {"a quarter million bytes of names the route does not have", manyNames, 16 * 1024},
      // The JSON reader's own buffers for the text and its token are what it holds.
      {"a long text in a known field", "{\"userName\":\"" + std::string(kBody, 'a') + "\",\"password\":\"p\"}", 5 * kBody},
      {"arrays nested past any depth", "{\"userName\":" + std::string(kBody, '['), 16 * 1024},
      {"a huge array under a known field", "{\"userName\":[" + Repeat("1234567,", kBody) + "1],\"password\":\"p\"}", 16 * 1024},
      {"a huge object under a known field", "{\"count\":{" + Repeat("\"a\":{\"b\":2},", kBody) + "\"z\":1}}", 16 * 1024},
      {"a field given twice, the second time huge", "{\"userName\":\"ann\",\"userName\":\"" + std::string(kBody, 'b') + "\"}",
       5 * kBody},
  };
  for (const Case& c : cases) {
    const auto [most, refused] = PeakOfReading(c.body);
    EXPECT_TRUE(refused) << c.what;
    EXPECT_LE(most, c.most) << c.what << ": " << most << " bytes held at once for a body of " << c.body.size();
  }
  // An ordinary body is read, and costs a few hundred bytes.
  const auto [most, refused] = PeakOfReading(R"({"userName":"ann","password":"secret1","count":3})");
  EXPECT_FALSE(refused);
  EXPECT_LE(most, 4 * 1024);
}

}  // namespace
