#pragma once
// The tournament backend client as the match client sees it: whether the user is
// logged in there, and the asynchronous log-out the game manager waits for.

#include <memory>

#include "platform/engine/async_operation.h"

class TournamentBackend {
 public:
  virtual ~TournamentBackend() = default;
  virtual bool IsLoggedIn() const = 0;
  virtual std::shared_ptr<engine::AsyncOperation> LoadTournamentList() = 0;
  virtual std::shared_ptr<engine::AsyncOperation> LogOut() = 0;
  // A tournament's match is under way: its end leads back to the tournament scene.
  virtual bool PlayingMatch() const { return false; }

  // The client in use, or none before the tournament subsystem installs one.
  static TournamentBackend* Current() { return current_; }
  static void Install(TournamentBackend* backend) { current_ = backend; }

 private:
  static inline TournamentBackend* current_ = nullptr;
};
