/*
 * Turns a member's open room into a row with a Play button, and takes the button away once the
 * games against that member are used up or the minute has passed. Init may run again on the same
 * row: it replaces the sender and room and starts the minute anew, which Update then counts.
 */
#include "client/league/league_announcement.h"

#include "client/league/league_rules.h"
#include "client/services/localized_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"

void PlayerListLeagueViewItem::Init(const std::string& playerName, const std::string& roomName, int played, int maxChallenge) {
  // Init can run many times on one row, but the listener is added once; otherwise one press would
  // call onPlay several times.
  if (playButton && !bound_) {
    bound_ = true;
    engine::Ref<PlayerListLeagueViewItem> self(this);
    playButton->onClick.AddListener([self] {
      if (self && self->playable_ && self->onPlay) self->onPlay(*self);
    });
  }
  sender = playerName;
  room = roomName;
  shownFor_ = 0;
  // The members stay nameless here as in the members list.
  if (messageText) messageText->SetText(Localize(kMessageKey));
  if (_currentMatch) _currentMatch->SetText(league::MatchesLine(played, maxChallenge));
  // A cap of 0 or less means no limit: 2 of 3 can be played, 3 of 3 cannot, 7 of 0 can.
  playable_ = maxChallenge <= 0 || played < maxChallenge;
  if (playButton) playButton->Owner().SetActive(playable_);
}

void PlayerListLeagueViewItem::Update() {
  if (!playable_) return;
  shownFor_ += engine::Time::DeltaTime();
  if (shownFor_ < kPlaySeconds) return;
  playable_ = false;
  if (playButton) playButton->Owner().SetActive(false);
}

void RegisterLeagueAnnouncementType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("PlayerListLeagueViewItem", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* item = o.AddComponent<PlayerListLeagueViewItem>();
    b.Bind(p, "messageText", item->messageText);
    b.Bind(p, "_currentMatch", item->_currentMatch);
    b.Bind(p, "playButton", item->playButton);
  });
}
