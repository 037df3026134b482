#pragma once
// Events: records the rules raise during a step for the client. They are not
// frame state. The frame collects them per step; the delivery side hands them
// to listeners after the step, then returns the objects to their kind's pool.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace sim {

class Session;

enum EventFlags : uint32_t {
  kEventVerifiedOnly = 1,
  kEventServer = 2,
  kEventClient = 4,
  kEventDefault = kEventVerifiedOnly | kEventServer | kEventClient,
};

class EventBase {
 public:
  explicit EventBase(int32_t kindId, uint32_t flags = kEventDefault) : kindId_(kindId), flags_(flags) {}
  virtual ~EventBase() = default;

  int32_t KindId() const { return kindId_; }
  uint32_t Flags() const { return flags_; }
  bool VerifiedOnly() const { return (flags_ & kEventVerifiedOnly) != 0; }
  // Identity of a raise on the delivery side, with the tick and the kind.
  virtual int32_t Hash() const = 0;
  // Clears the kind's own fields before the object is reused.
  virtual void Reset() = 0;

  int32_t Tick = 0;           // Number of the frame that raised it
  Session* Game = nullptr;    // set by the delivery side before listeners run

 private:
  int32_t kindId_;
  uint32_t flags_;
};

// Recycled event objects, one pool per kind.
class EventPool {
 public:
  template <class T>
  std::unique_ptr<T> Acquire() {
    auto& pool = pools_[T::kKindId];
    if (pool.empty()) return std::make_unique<T>();
    std::unique_ptr<T> e(static_cast<T*>(pool.back().release()));
    pool.pop_back();
    e->Reset();
    e->Tick = 0;
    e->Game = nullptr;
    return e;
  }
  void Release(std::unique_ptr<EventBase> e) {
    if (e) pools_[e->KindId()].push_back(std::move(e));
  }

 private:
  std::map<int32_t, std::vector<std::unique_ptr<EventBase>>> pools_;
};

// The event kinds' tree, given by the game: parent id of a kind, -1 for a root.
using EventParentFn = int32_t (*)(int32_t kindId);

class EventDispatcher {
 public:
  using Listener = std::function<void(const EventBase&)>;
  // Called for an also-predicted event delivered earlier, once its step is verified.
  using Report = std::function<void(int32_t tick, int32_t kindId, int32_t hash, bool confirmed)>;

  EventDispatcher(int32_t kindCount, EventParentFn parentOf);

  // kindId -1 listens to every event; a kind id listens to it and all kinds below it.
  int Subscribe(int32_t kindId, Listener listener);
  void Unsubscribe(int token);
  void SetReport(Report report) { report_ = std::move(report); }

  // Delivers a step's events in raise order and hands the objects back to pool.
  void Deliver(int32_t tick, bool verified, std::vector<std::unique_ptr<EventBase>>& events, Session* game,
               EventPool& pool);

 private:
  struct Key {
    int32_t Tick;
    int32_t Kind;
    int32_t Hash;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    int Token;
    Listener Fn;
  };
  void Call(const EventBase& e);

  int32_t kindCount_;
  EventParentFn parentOf_;
  std::vector<std::vector<Slot>> slots_;  // 0 = all, id + 1 = kind
  int nextToken_ = 1;
  bool dropped_ = false;  // a listener was dropped since the last sweep
  std::map<int32_t, std::vector<Key>> delivered_;  // also-predicted keys by tick
  Report report_;
};

}  // namespace sim
