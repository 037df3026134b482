/*
 * Writes the verified frame's phase and scores into a text on each update while a game runs. The
 * feed's events switch the start flag, and Update leaves the last text standing when there is
 * nothing to read.
 */
#include "client/match_presentation/debug_phase_view.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/rules/enum_names.h"

void DebugMatchPhaseView::Start() {
  if (!text) text = GetComponent<engine::ui::Text>();
  if (MatchFeed* feed = MatchFeed::Current()) {
    // A feed that already has frames belongs to a running game.
    start = feed->Verified() != nullptr;
    subs_.OnView([this](const Frame&, const Frame&) { start = true; });
    auto alive = Token();
    // The listener shares the token by value, so it can test whether the component is alive before
    // touching its fields.
    feed->onGameStarted.AddListener([this, alive] {
      if (*alive) start = true;
    });
    feed->onGameDestroyed.AddListener([this, alive] {
      if (!*alive) return;
      start = false;
      dflog::Info("game destroyed");
    });
  }
}

void DebugMatchPhaseView::Update() {
  MatchFeed* feed = MatchFeed::Current();
  engine::ui::Text* t = text.Get();
  if (!t || !start || !feed || !feed->Verified()) return;
  const Match* m = MatchOf(*feed->Verified());
  if (!m) return;
  t->SetText(std::string(rules::NameOf(m->Phase)) + " " + std::to_string(m->Players[0].Score) + " " +
             std::to_string(m->Players[1].Score));
}
