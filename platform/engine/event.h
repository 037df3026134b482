#pragma once
// A list of listeners called in the order they were added (button clicks, notices).
// Listeners may be added or removed while the event is being invoked: the call
// works on a copy, and a listener removed meanwhile is not called. A copy (the
// event of a component Instantiate copied) starts with no listeners: those of the
// original act on the original, and the copy's components add their own as they wake.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++lastId_;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
    return id;
  }
  void RemoveListener(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id; });
    if (it == entries_.end()) return;
    (*it)->live = false;
    entries_.erase(it);
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->live && e->listener) e->listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
