/*
 * Hands a step's events to listeners and remembers which predicted ones were already delivered, so
 * running a tick again does not repeat them. Deliver filters and calls, then recycles the objects,
 * sweeps dropped listeners and, for a verified tick, reports and forgets its keys.
 */
#include "platform/sim/event.h"

#include <algorithm>

#include "platform/log/log.h"

namespace sim {

EventDispatcher::EventDispatcher(int32_t kindCount, EventParentFn parentOf)
    : kindCount_(kindCount), parentOf_(parentOf), slots_(static_cast<size_t>(kindCount) + 1) {}

int EventDispatcher::Subscribe(int32_t kindId, Listener listener) {
  if (kindId < -1 || kindId >= kindCount_) {
    dflog::Error("Cannot listen to unknown event kind " + std::to_string(kindId));
    // Tokens start at 1, so 0 tells the caller that nothing was subscribed.
    return 0;
  }
  const int token = nextToken_++;
  slots_[static_cast<size_t>(kindId + 1)].push_back({token, std::move(listener)});
  return token;
}

void EventDispatcher::Unsubscribe(int token) {
  for (auto& slot : slots_) {
    for (auto& s : slot) {
      if (s.Token == token) {
        s.Fn = nullptr;  // dropped after the current delivery
        dropped_ = true;
      }
    }
  }
}

void EventDispatcher::Call(const EventBase& e) {
  // All-events listeners, then the chain from the outermost ancestor down to the kind.
  int32_t chain[32];
  int depth = 0;
  // With kind 5 under root 2 the chain is {5, 2}, and slots 0, 3 and 6 are called in that order.
  // The depth limit also ends a parent loop.
  for (int32_t k = e.KindId(); k >= 0 && k < kindCount_ && depth < 32; k = parentOf_(k)) chain[depth++] = k;
  auto callSlot = [&](size_t index) {
    auto& slot = slots_[index];
    // Goes by index because a listener may subscribe during the call and make the vector
    // reallocate.
    for (size_t i = 0; i < slot.size(); ++i) {
      if (slot[i].Fn) {
        Listener fn = slot[i].Fn;  // survives an unsubscribe from inside the call
        fn(e);
      }
    }
  };
  callSlot(0);
  for (int i = depth - 1; i >= 0; --i) callSlot(static_cast<size_t>(chain[i] + 1));
}

void EventDispatcher::Deliver(int32_t tick, bool verified, std::vector<std::unique_ptr<EventBase>>& events,
                              Session* game, EventPool& pool) {
  std::vector<Key> raisedVerified;
  for (auto& e : events) {
    e->Game = game;
    if (e->VerifiedOnly()) {
      if (verified) Call(*e);
      continue;
    }
    const Key key{e->Tick, e->KindId(), e->Hash()};
    // Recorded before the duplicate test, so an event already delivered in prediction still counts
    // as confirmed.
    if (verified) raisedVerified.push_back(key);
    auto& seen = delivered_[e->Tick];
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    Call(*e);
  }
  for (auto& e : events) pool.Release(std::move(e));
  events.clear();
  if (dropped_) {
    for (auto& slot : slots_) {
      slot.erase(std::remove_if(slot.begin(), slot.end(), [](const Slot& s) { return !s.Fn; }), slot.end());
    }
    dropped_ = false;
  }
  if (!verified) return;
  auto it = delivered_.find(tick);
  if (it == delivered_.end()) return;
  if (report_) {
    for (const Key& k : it->second) {
      // False means the event was delivered in prediction but the verified step did not raise it.
      const bool confirmed = std::find(raisedVerified.begin(), raisedVerified.end(), k) != raisedVerified.end();
      report_(k.Tick, k.Kind, k.Hash, confirmed);
    }
  }
  delivered_.erase(it);
}

}  // namespace sim
