/*
 * Keeps one process-wide list of subscriptions and hands simulation events and runner callbacks to
 * the entries that match. Both sorts of subscription share the list and one token counter; a flag
 * on the entry tells them apart. Raising goes through Dispatch, which first collects the matching
 * tokens and then looks each one up again just before its call. The list has no lock, so
 * subscribing and raising belong on one thread.
 */
#include "client/match_play/quantum_events.h"

#include <algorithm>

#include "simulation/messages/events.h"

namespace {

struct Entry {
  int Token;
  const void* Owner;
  int32_t Kind;  // -1: every event
  bool IsCallback;
  QuantumEvents::CallbackKind Callback;
  QuantumEvents::Listener OnEvent;
  QuantumEvents::Callback OnCallback;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
int gNextToken = 1;

// Climbs from the raised kind through its parents until it meets the listened kind or a negative
// parent. If the parent of 5 is 2, a listener on 2 hears 5, but a listener on 5 does not hear 2.
bool Matches(int32_t listened, int32_t kind) {
  if (listened < 0) return true;
  for (int32_t k = kind; k >= 0; k = EventParentOf(k))
    if (k == listened) return true;
  return false;
}

}  // namespace

int QuantumEvents::Subscribe(const void* owner, int32_t kindId, Listener listener) {
  Entries().push_back({gNextToken, owner, kindId, false, CallbackKind::GameStarted, std::move(listener), {}});
  return gNextToken++;
}

int QuantumEvents::SubscribeCallback(const void* owner, CallbackKind kind, Callback callback) {
  Entries().push_back({gNextToken, owner, -1, true, kind, {}, std::move(callback)});
  return gNextToken++;
}

void QuantumEvents::Unsubscribe(int token) {
  std::erase_if(Entries(), [token](const Entry& e) { return e.Token == token; });
}

void QuantumEvents::UnsubscribeOwner(const void* owner) {
  std::erase_if(Entries(), [owner](const Entry& e) { return e.Owner == owner; });
}


size_t QuantumEvents::Count() { return Entries().size(); }

size_t QuantumEvents::CountOf(const void* owner) {
  return static_cast<size_t>(std::count_if(Entries().begin(), Entries().end(),
                                           [owner](const Entry& e) { return e.Owner == owner; }));
}

// Listeners may subscribe or leave while a notice is handed out: the call works on
// the tokens as they were, skipping those removed meanwhile.
template <class Pick, class Call>
static void Dispatch(Pick pick, Call call) {
  std::vector<int> tokens;
  for (const Entry& e : Entries())
    if (pick(e)) tokens.push_back(e.Token);
  for (int token : tokens) {
    auto it = std::find_if(Entries().begin(), Entries().end(), [token](const Entry& e) { return e.Token == token; });
    if (it == Entries().end()) continue;
    // The call runs on a copy because a listener that subscribes or leaves changes the vector,
    // which could move or destroy the function while it runs.
    Entry copy = *it;
    call(copy);
  }
}

void QuantumEvents::Raise(const sim::EventBase& e) {
  const int32_t kind = e.KindId();
  Dispatch([kind](const Entry& x) { return !x.IsCallback && Matches(x.Kind, kind); },
           [&e](Entry& x) { x.OnEvent(e); });
}

void QuantumEvents::RaiseCallback(CallbackKind kind, QuantumSimulation& game) {
  Dispatch([kind](const Entry& x) { return x.IsCallback && x.Callback == kind; },
           [&game](Entry& x) { x.OnCallback(game); });
}
