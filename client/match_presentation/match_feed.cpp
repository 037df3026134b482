/*
 * Hands simulation events and frame updates to the views of a match. The feed that woke last is
 * the current one, and FeedSubscriptions registers with it, so a feed has to be awake before views
 * subscribe: without one, the subscription is silently dropped. Exceptions from listeners are
 * counted and logged here and do not reach the caller.
 */
#include "client/match_presentation/match_feed.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.h"

void MatchFeed::Awake() { current_ = this; }

void MatchFeed::OnDestroy() {
  // A newer feed may already have taken the place; it must not be cleared by the old one's end.
  if (current_ == this) current_ = nullptr;
  onGameDestroyed.Invoke();
}

int MatchFeed::Subscribe(int32_t kindId, Listener listener) {
  const int token = nextToken_++;
  slots_.push_back({token, kindId, std::move(listener)});
  return token;
}

void MatchFeed::Unsubscribe(int token) {
  std::erase_if(slots_, [token](const Slot& s) { return s.token == token; });
}

void MatchFeed::Raise(const sim::EventBase& e, int32_t (*parentOf)(int32_t)) {
  const auto snapshot = slots_;  // listeners may subscribe or leave meanwhile
  for (const Slot& s : snapshot) {
    bool hears = s.kind == -1;
    // Climbs from the event's own kind through its parents until one matches or the id turns
    // negative. With no parentOf, only the exact kind matches.
    for (int32_t k = e.KindId(); !hears && k >= 0; k = parentOf ? parentOf(k) : -1) hears = k == s.kind;
    if (!hears) continue;
    // Skips a listener that an earlier one removed during this same event, since its owner may be
    // gone. One added meanwhile first hears the next event.
    if (std::none_of(slots_.begin(), slots_.end(), [&](const Slot& live) { return live.token == s.token; })) continue;
    ++delivered_;
    try {
      s.fn(e);
    } catch (const std::exception& ex) {
      ++failures_;
      dflog::Error("Exception in a match view's event " + std::to_string(e.KindId()) + ": " + ex.what());
    }
  }
}

void MatchFeed::UpdateView(const Frame& predicted, const Frame& verified) {
  // Only the addresses are kept, so the caller's frames must outlive any use of Predicted() and
  // Verified().
  predicted_ = &predicted;
  verified_ = &verified;
  try {
    onViewUpdate.Invoke(predicted, verified);
  } catch (const std::exception& ex) {
    ++failures_;
    dflog::Error(std::string("Exception in a match view's update: ") + ex.what());
  }
}

void FeedSubscriptions::OnView(std::function<void(const Frame&, const Frame&)> fn) {
  if (MatchFeed* feed = MatchFeed::Current()) {
    feed_ = feed;
    view_.push_back(feed->onViewUpdate.AddListener(std::move(fn)));
  }
}

void FeedSubscriptions::OnTurn(std::function<void(TurnSide)> fn) {
  if (MatchFeed* feed = MatchFeed::Current()) {
    feed_ = feed;
    turn_.push_back(feed->onTurnChanged.AddListener(std::move(fn)));
  }
}

void FeedSubscriptions::OnDisconnected(std::function<void()> fn) {
  if (MatchFeed* feed = MatchFeed::Current()) {
    feed_ = feed;
    disconnected_.push_back(feed->onPlayerDisconnected.AddListener(std::move(fn)));
  }
}

void FeedSubscriptions::Clear() {
  // If the feed has already gone, there is nothing to leave and the lists are just emptied. A
  // second call, as from the destructor after OnDestroy, finds them empty.
  if (MatchFeed* feed = feed_.Get()) {
    for (int t : tokens_) feed->Unsubscribe(t);
    for (auto id : view_) feed->onViewUpdate.RemoveListener(id);
    for (auto id : turn_) feed->onTurnChanged.RemoveListener(id);
    for (auto id : disconnected_) feed->onPlayerDisconnected.RemoveListener(id);
  }
  tokens_.clear();
  view_.clear();
  turn_.clear();
  disconnected_.clear();
}
