#pragma once
// The client's mutable state, held in one place. Each subsystem keeps its part as a plain
// struct with its defaults; the names the rest of the code uses (`GameManager::selectedFormation`,
// `APIManager::token`, ...) refer into that part. A fresh context puts every part back to its
// defaults in place, so those names stay bound: a test starts from a new player's client
// without resetting globals one by one.

#include <functional>
#include <vector>

class ClientContext {
 public:
  // The part of type T, made with its defaults on first use.
  template <class T>
  static T& Part() {
    static T value{};
    [[maybe_unused]] static const bool registered = (Resets().push_back([] { value = T{}; }), true);
    return value;
  }

  // Every part back to its defaults.
  static void Fresh() {
    for (const std::function<void()>& reset : Resets()) reset();
  }

 private:
  static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
  }
};
