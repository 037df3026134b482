/*
 * Lets a test play the other end of a call in memory, without network or devices. The test keeps
 * the Shared state, gives the factory to the game and finds the resulting calls in `made`; it
 * queues events there for the game to Dequeue, and reads back what the game sent or set.
 */
#pragma once
// A call the test drives: what the game asked of it, and the events it is given.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtc/call.h"

namespace callfakes {

struct FakeCall : rtc::Call {
  rtc::MediaConfig media;
  std::vector<std::string> listened, texts;
  std::vector<std::vector<uint8_t>> data;
  std::deque<rtc::CallEvent> events;
  bool muted = false, listener = false;
  int* disposals = nullptr;  // counts Dispose calls past the call's own life

  void Configure(const rtc::MediaConfig& c) override { media = c; }
  const rtc::MediaConfig& Media() const override { return media; }
  void Listen(const std::string& a) override { listened.push_back(a); }
  bool Send(const std::string& t) override { return texts.push_back(t), true; }
  // The span only borrows the sender's bytes, so they are copied to stay readable later.
  bool Send(std::span<const uint8_t> b, bool) override { return data.emplace_back(b.begin(), b.end()), true; }
  void SetMute(bool m) override { muted = m; }
  bool IsMute() const override { return muted; }
  bool Listener() const override { return listener; }
  void Update() override {}
  // Events leave in the order they were queued; with none waiting, `out` is untouched.
  bool Dequeue(rtc::CallEvent& out) override {
    if (events.empty()) return false;
    out = std::move(events.front());
    events.pop_front();
    return true;
  }
  void Dispose() override {
    if (disposals) ++*disposals;
  }
  void Playback(std::span<int16_t> out) override { std::fill(out.begin(), out.end(), int16_t{0}); }
};

// Hands out the calls the test made; none while `fail` is set.
struct FakeCallFactory : rtc::CallFactory {
  struct Shared {
    // Not owned: the game holds each call, so a pointer here dangles once the game lets that call
    // go.
    std::vector<FakeCall*> made;
    int asked = 0, disposed = 0;
    bool fail = false;
    std::vector<rtc::NetConfig> configs;
  };
  explicit FakeCallFactory(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
  std::unique_ptr<rtc::Call> CreateCall(const rtc::NetConfig& c) override {
    // Counted before the `fail` check, so a refused request raises `asked` and records its config
    // but adds nothing to `made`.
    ++shared->asked;
    shared->configs.push_back(c);
    if (shared->fail) return nullptr;
    auto call = std::make_unique<FakeCall>();
    call->disposals = &shared->disposed;
    shared->made.push_back(call.get());
    return call;
  }
  std::vector<std::string> VideoDevices() const override { return {"Test pattern"}; }
  std::string DefaultVideoDevice() const override { return "Test pattern"; }
  std::shared_ptr<Shared> shared;
};

}  // namespace callfakes
