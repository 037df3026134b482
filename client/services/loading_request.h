#pragma once
// A request to the loading overlay (the widget LoadingOverlay): its message, its look,
// the tag it is removed with and what the retry pop-up repeats when the wait runs out.
// Any library may make one; the overlay itself lives with the screens.

#include <functional>
#include <string>
#include <utility>

struct LoadingRequest {
  enum class LoadingType { Connection = 0, WaitingOpponent = 1 };

  LoadingRequest() = default;
  LoadingRequest(std::string key, LoadingType type = LoadingType::Connection, std::string tag = {},
                 std::function<void()> retryWith = {})
      : localizedKeyMessage(std::move(key)), loadingType(type), id(std::move(tag)), retry(std::move(retryWith)) {}

  std::string localizedKeyMessage;
  LoadingType loadingType = LoadingType::Connection;
  std::string id;  // empty: an untagged request
  std::function<void()> retry;
};
