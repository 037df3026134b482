/*
 * Draws a ping as a coloured icon and a label, fed by one of two sources chosen once in Start. A
 * local icon runs a timer whose end calls Measure, which shows the round trip and sends it as a
 * command. A remote icon has no timer and waits for ping events from the simulation. Both paths
 * end in Show, and isRemotePlayer has to be set before Start because Update relies on the same
 * choice.
 */
#include "client/lobby_pages/wifi_signal_view.h"

#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/signal_quality.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/rooms/room_client.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"

void WifiSignalView::Start() {
  if (!wifiImage) wifiImage = GetComponent<engine::ui::Image>();
  SetShown(false);  // nothing to show before the first measurement
  if (isRemotePlayer) {
    QuantumEvents::Subscribe<EventOpponentPingUpdated>(this, [this](const EventOpponentPingUpdated& e) {
      QuantumSimulation* game = QuantumSimulation::Default();
      // The event also arrives for this client's own player, whose value must not appear on the
      // other player's icon.
      if (game && game->IsLocalPlayer(e.Player.Slot())) return;
      Show(e.Ping);
    });
    return;
  }
  timer.OnTimerEnd = [this] { Measure(); };
  timer.Start(CountdownTime, true, true);
}

void WifiSignalView::Update() {
  if (!isRemotePlayer) timer.Update(static_cast<float>(engine::Time::DeltaTime()));
}

// The event handler captures this, so it must be gone before the component is.
void WifiSignalView::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }

void WifiSignalView::SetShown(bool on) {
  // The casts bring both pointers to one base type for the list. A part on this view's own object
  // is skipped, since switching that object off would switch the view off too.
  for (engine::Component* part : {static_cast<engine::Component*>(wifiImage.Get()), static_cast<engine::Component*>(pingText.Get())})
    if (part && &part->Owner() != &Owner()) part->Owner().SetActive(on);
}

void WifiSignalView::Show(int32_t pingMs) {
  SetShown(true);
  if (auto* image = wifiImage.Get()) image->color = SignalColour(pingMs);
  if (auto* text = pingText.Get()) text->SetText(PingLabel(pingMs));
}

void WifiSignalView::Measure() {
  QuantumSimulation* game = QuantumSimulation::Default();
  rooms::RoomClient* client = NetworkLinks::Client();
  // Only a match played in a room has a round trip to show (not the bot, not pass and play).
  if (!game || !game->HasGame() || !client || !client->InRoom()) return;
  const int32_t ping = client->RoundTripMs();
  Show(ping);
  const auto locals = game->LocalHumanPlayers();
  // The ping is already on screen here; only the command needs a running game and a local human.
  // The empty check also guards front() below.
  if (locals.empty() || !game->IsRunning()) return;
  CommandOpponentPing command;
  command.PingValue = ping;
  game->SendCommand(locals.front(), command);
}
