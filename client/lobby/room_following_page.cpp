#include "client/lobby/room_following_page.h"

#include "client/lobby/photon_networking.h"
#include "client/lobby_pages/network_links.h"
#include "platform/engine/runtime.h"

NetworkSession* RoomFollowingPage::Session() {
  PhotonNetworking* n = PhotonNetworking::Existing();
  return n ? n->Session() : nullptr;
}

void RoomFollowingPage::Listen(bool on) {
  rooms::RoomClient* client = on ? NetworkLinks::Client() : nullptr;
  if (listening_ == client) return;
  // The client may have gone first (the application closing).
  if (listening_ && NetworkLinks::Client() == listening_) listening_->RemoveCallbackTarget(this);
  listening_ = client;
  if (listening_) listening_->AddCallbackTarget(this);
}

void RoomFollowingPage::OnToggle(bool on, const StateData&) {
  shown_ = on;
  sinceRefresh_ = 0;
  if (!on) {
    Listen(false);
    return OnHidden();
  }
  OnOpening();
  Listen(true);
  OnShown();
}

void RoomFollowingPage::Update() {
  if (!shown_) return;
  // A room client made (or made again) while the page is shown is followed too.
  Listen(true);
  sinceRefresh_ += engine::Time::DeltaTime();
  if (sinceRefresh_ < refreshSeconds) return;
  sinceRefresh_ = 0;
  Refresh();
}

void RoomFollowingPage::OnDestroy() { Listen(false); }
