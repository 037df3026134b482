/*
 * Holds one player's identity and presence and shows them through whichever widgets the layout has
 * bound. The owner page calls Assign once for the identity, then SetOnline or SetAction as things
 * change. Button presses come back to the page through onChallenge and onAction.
 */
#include "client/friends/player_row.h"

#include "client/friends/presence.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

void PlayerRow::Awake() {
  // The listeners hold a Ref and test it when pressed, so a press after the row is gone does
  // nothing. The callbacks are also looked up at that moment, so a page may set them after Awake.
  engine::Ref<PlayerRow> self(this);
  if (challengeButton) {
    // Hidden until SetOnline finds that a challenge is allowed.
    challengeButton->Owner().SetActive(false);
    challengeButton->onClick.AddListener([self] {
      if (self && self->onChallenge) self->onChallenge(*self);
    });
  }
  if (actionButton)
    actionButton->onClick.AddListener([self] {
      if (self && self->onAction) self->onAction(*self);
    });
}

void PlayerRow::Assign(const std::string& name, const std::string& id, const std::string& countryName) {
  playerName = name;
  userId = name;
  serverId = id;
  country = countryName;
  // showName is read only here, so it must be set before Assign; the fields above keep the real
  // name either way.
  if (playerNameText) playerNameText->SetText(showName ? name : "?????");
  if (detailText) detailText->SetText(country);
}

void PlayerRow::SetOnline(bool isOnline, bool isInRoom, bool chatConnected) {
  // Being in a room implies being online, so (false, true) gives an online row with the room mark
  // and no challenge.
  online = isOnline || isInRoom;
  inRoom = isInRoom;
  if (OnlineIndicatorImage) OnlineIndicatorImage->color = presence::Mark(online, inRoom);
  if (challengeButton) challengeButton->Owner().SetActive(presence::CanChallenge(online, inRoom, chatConnected));
  if (hideIfOffline) Owner().SetActive(online);
}

void PlayerRow::SetAction(const std::string& label, bool usable) {
  if (actionLabel) actionLabel->SetText(label);
  if (actionButton) {
    // An empty label means the row has no action, and the button is hidden.
    actionButton->Owner().SetActive(!label.empty());
    actionButton->SetInteractable(usable);
  }
}

bool PlayerRow::ChallengeShown() const { return challengeButton && challengeButton->Owner().ActiveSelf(); }

void RegisterPlayerRowType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("PlayerRow", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* row = o.AddComponent<PlayerRow>();
    b.Bind(p, "playerNameText", row->playerNameText);
    b.Bind(p, "detailText", row->detailText);
    b.Bind(p, "OnlineIndicatorImage", row->OnlineIndicatorImage);
    b.Bind(p, "challengeButton", row->challengeButton);
    b.Bind(p, "actionButton", row->actionButton);
    b.Bind(p, "actionLabel", row->actionLabel);
  });
}
