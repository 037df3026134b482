#pragma once
// What the match presentation hears, in one place per match scene: every simulation
// event after its step, the view update once per drawn frame (predicted and verified
// frames), and the match client's own notices (turn changes, a player's
// disconnection). The runner of the match feeds it; the views only listen, so
// nothing of the presentation can change the simulation.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/sim/event.h"
#include "simulation/messages/events.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"

// The frame's match, read only; null before the match exists.
inline const Match* MatchOf(const Frame& f) {
  const EntityRef owner = f.GetSingletonEntity<Match>();
  return owner.IsNone() ? nullptr : f.Get<Match>(owner);
}

// Whose turn the match client shows.
enum class TurnSide { Player1 = 0, Player2 = 1, Between = 2 };

class MatchFeed : public engine::Component {
 public:
  static MatchFeed* Current() { return current_.Get(); }

  // --- what the runner tells about the match
  uint32_t localPlayers = 0x1;  // bit per slot played on this phone
  bool isSpectating = false;
  bool isRejoin = false;
  bool isReplay = false;
  int32_t updateRate = 60;
  RuntimeConfig config;
  MatchPhase lastPhaseEntered = MatchPhase::WaitingForPlayers;

  bool IsLocal(int32_t slot) const { return slot >= 0 && slot < 32 && (localPlayers >> slot & 1u) != 0; }
  const Frame* Verified() const { return verified_; }
  const Frame* Predicted() const { return predicted_; }

  // --- listening: kindId -1 hears every event, a kind hears itself and the kinds below it.
  using Listener = std::function<void(const sim::EventBase&)>;
  int Subscribe(int32_t kindId, Listener listener);
  template <class E>
  int Subscribe(std::function<void(const E&)> listener) {
    return Subscribe(E::kKindId, [fn = std::move(listener)](const sim::EventBase& e) { fn(static_cast<const E&>(e)); });
  }
  void Unsubscribe(int token);

  engine::Event<const Frame&, const Frame&> onViewUpdate;  // predicted, verified
  engine::Event<TurnSide> onTurnChanged;
  engine::Event<> onPlayerDisconnected;
  engine::Event<> onGameStarted;
  engine::Event<> onGameDestroyed;

  // --- feeding (the runner)
  // One delivered event; a listener that throws is logged and the others still hear it.
  void Raise(const sim::EventBase& e, int32_t (*parentOf)(int32_t));
  void UpdateView(const Frame& predicted, const Frame& verified);
  // How many events each listener heard and how many threw (tests and the log).
  size_t Delivered() const { return delivered_; }
  size_t Failures() const { return failures_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Slot {
    int token;
    int32_t kind;
    Listener fn;
  };
  std::vector<Slot> slots_;
  int nextToken_ = 1;
  const Frame* verified_ = nullptr;
  const Frame* predicted_ = nullptr;
  size_t delivered_ = 0;
  size_t failures_ = 0;
  static inline engine::Ref<MatchFeed> current_;
};

// Unsubscribes its tokens when it goes (a view's subscriptions in one place).
class FeedSubscriptions {
 public:
  FeedSubscriptions() = default;
  FeedSubscriptions(const FeedSubscriptions&) {}
  FeedSubscriptions& operator=(const FeedSubscriptions&) = delete;
  ~FeedSubscriptions() { Clear(); }
  template <class E>
  void Add(std::function<void(const E&)> fn) {
    if (MatchFeed* feed = MatchFeed::Current()) {
      feed_ = feed;
      tokens_.push_back(feed->Subscribe<E>(std::move(fn)));
    }
  }
  void OnView(std::function<void(const Frame&, const Frame&)> fn);
  void OnTurn(std::function<void(TurnSide)> fn);
  void OnDisconnected(std::function<void()> fn);
  void Clear();
  MatchFeed* Feed() const { return feed_.Get(); }

 private:
  engine::Ref<MatchFeed> feed_;
  std::vector<int> tokens_;
  std::vector<engine::ListenerId> view_, turn_, disconnected_;
};
