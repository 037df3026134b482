#pragma once
// The match's notices as the views of the match scene receive them: every
// simulation event after its step, and the runner's own callbacks (game
// started, update view once per drawn frame, game resynced). Listeners are kept
// by owner, so a view drops exactly its own subscriptions.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sim/event.h"

class QuantumSimulation;

class QuantumEvents {
 public:
  using Listener = std::function<void(const sim::EventBase&)>;
  using Callback = std::function<void(QuantumSimulation&)>;
  enum class CallbackKind { GameStarted, UpdateView, GameResynced };

  // kindId -1 listens to every event; a kind listens to it and to every kind below it.
  static int Subscribe(const void* owner, int32_t kindId, Listener listener);
  template <class E>
  static int Subscribe(const void* owner, std::function<void(const E&)> listener) {
    return Subscribe(owner, E::kKindId, [fn = std::move(listener)](const sim::EventBase& e) {
      fn(static_cast<const E&>(e));
    });
  }
  static int SubscribeCallback(const void* owner, CallbackKind kind, Callback callback);

  static void Unsubscribe(int token);
  // Every subscription of that owner, and only those.
  static void UnsubscribeOwner(const void* owner);
  static size_t Count();
  static size_t CountOf(const void* owner);

  static void Raise(const sim::EventBase& e);
  static void RaiseCallback(CallbackKind kind, QuantumSimulation& game);
};
