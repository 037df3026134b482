/*
 * Polls the game server on a repeating timer and reports through an event whether it answered; a
 * reconnect button listens and unlocks itself on a good report. The timer advances in Update and
 * its end calls Probe, whose wallet request invokes the event from its success or failure
 * callback. ReconnectView subscribes in Start and must unsubscribe in OnDestroy, because its
 * listener captures the view itself.
 */
#include "client/lobby_pages/internet_connection_checker.h"

#include "client/api/api_manager.h"
#include "client/widgets/user_item.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

void InternetConnectionChecker::Awake() {
  timer.OnTimerEnd = [this] { Probe(); };
  timer.Start(kProbeSeconds, true, true);
}

void InternetConnectionChecker::Update() {
  if (!stopped_) timer.Update(static_cast<float>(engine::Time::DeltaTime()));
}

// The flag stops Update from advancing the timer, and nothing here clears it, so enabling the
// component again does not resume probing.
void InternetConnectionChecker::OnDisable() {
  stopped_ = true;
  timer.reset();
}

void InternetConnectionChecker::Probe() {
  if (isDebug) {
    OnInternetStatusChanged.Invoke(false);
    return;
  }
  // Without a game-server session there is no wallet to ask for, and nothing to report:
  // a menu that never logged in is left as it is.
  if (!APIManager::Instance() || APIManager::token.empty()) return;
  // The answer can arrive after the checker is destroyed; the Ref then yields null and no event is
  // sent.
  engine::Ref<InternetConnectionChecker> self(this);
  UserItem::UpdateItem(
      Callback::ItemType::Wallet,
      [self](const Callback::Item&) {
        if (auto* checker = self.Get()) checker->OnInternetStatusChanged.Invoke(true);
      },
      [self](const std::string&) {
        dflog::Error("internet INACTIVE");
        if (auto* checker = self.Get()) checker->OnInternetStatusChanged.Invoke(false);
      });
}

void ReconnectView::Start() {
  // Refs the layout left empty are looked up on the object itself and, for the text, among its
  // children.
  if (!button) button = GetComponent<engine::ui::Button>();
  if (!text) text = Owner().GetComponentInChildren<engine::ui::Text>(true);
  if (auto* checker = _checker.Get())
    listener_ = checker->OnInternetStatusChanged.AddListener([this](bool reachable) {
      // A failed probe changes nothing: the button is locked by OnDisable, not by bad news.
      if (!reachable) return;
      if (auto* b = button.Get()) b->SetInteractable(true);
      if (auto* t = text.Get()) t->SetText(Localize(kLabel));
    });
}

// Locks the button whenever the view goes away, so on its return it waits for the next successful
// probe.
void ReconnectView::OnDisable() {
  if (auto* b = button.Get()) b->SetInteractable(false);
}

void ReconnectView::OnDestroy() {
  if (auto* checker = _checker.Get()) checker->OnInternetStatusChanged.RemoveListener(listener_);
}
