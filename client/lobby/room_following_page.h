#pragma once
// A page that follows the room client while it is on screen: the client's news reaches
// it (a client made, or made again, while it is shown is followed too) and it reads the
// client's state again every few seconds besides.

#include "client/services/page.h"
#include "platform/rooms/room_client.h"

class NetworkSession;

class RoomFollowingPage : public Page, public rooms::RoomCallbacks {
 public:
  // How often the page reads the client again while shown.
  double refreshSeconds = 5;

  void OnToggle(bool on, const StateData& state) override;
  // Reads the room client's state again and shows it.
  virtual void Refresh() = 0;

 protected:
  // Coming on screen, before the client is followed: what the page asks of the network
  // session (which may make the client).
  virtual void OnOpening() = 0;
  // On screen and following the client.
  virtual void OnShown() = 0;
  // Off screen and no longer following it.
  virtual void OnHidden() {}
  bool Shown() const { return shown_; }
  static NetworkSession* Session();

  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);

  rooms::RoomClient* listening_ = nullptr;
  bool shown_ = false;
  double sinceRefresh_ = 0;
};
