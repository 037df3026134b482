/*
 * Turns the names present on a chat channel into rows that can be challenged. Showing the page
 * refreshes it at once, and Update then counts frame time until the next refresh is due. A refresh
 * reads the names, syncs the list, then gives the rows their presence. Presses on a row go to
 * ChallengeSender, whose pending challenge is read back in Update for the waiting line.
 */
#include "client/friends/online_players_page.h"

#include "client/friends/challenge_sender.h"
#include "client/friends/presence.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

void OnlinePlayersPage::OnAwake() {
  list.onNewRow = [](PlayerRow& row) {
    row.hideIfOffline = true;
    row.onChallenge = [](PlayerRow& r) { ChallengeSender::Challenge(r.userId, GAME_STATE::CHOOSEOPPONENT); };
  };
}

void OnlinePlayersPage::OnToggle(bool on, const StateData&) {
  shown_ = on;
  sinceRefresh_ = 0;
  if (on) Refresh();
}

void OnlinePlayersPage::Update() {
  // Stands before the shown_ test so that an Update on a hidden page still switches the waiting
  // line off.
  if (pendingText) {
    pendingText->Owner().SetActive(shown_ && ChallengeSender::Pending());
    if (ChallengeSender::Pending()) pendingText->SetText(FormatText(Localize("Ui.ChallengeSent"), {ChallengeSender::PendingText()}));
  }
  if (!shown_) return;
  sinceRefresh_ += engine::Time::DeltaTime();
  if (sinceRefresh_ < kRefreshSeconds) return;
  sinceRefresh_ = 0;
  Refresh();
}

void OnlinePlayersPage::Refresh() {
  std::vector<ListedPlayer> players;
  // The channel gives names only, so id and country stay empty.
  for (const std::string& name : presence::OnlineNames(channel)) players.push_back({name, "", ""});
  list.Sync(players);
  const bool chat = presence::ChatConnected();
  int online = 0;
  for (PlayerRow* row : list.Rows()) {
    // Kept rows are set again too, because the challenge button must follow a chat link that drops
    // or returns.
    row->SetOnline(true, false, chat);
    ++online;
  }
  if (m_OnlineText) m_OnlineText->SetText(presence::OnlineLine(Localize("General.Online"), online));
  if (emptyText) emptyText->Owner().SetActive(online == 0);
}

void RegisterOnlinePlayersType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("OnlinePlayersPage", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<OnlinePlayersPage>(o, Page_ID::PlayerOnline);
    page->list.rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", page->list.rowTemplate);
    page->channel = engine::ui::Read<std::string>(p, "channel", page->channel);
    b.Bind(p, "_container", page->list.parent);
    b.Bind(p, "m_OnlineText", page->m_OnlineText);
    b.Bind(p, "emptyText", page->emptyText);
    b.Bind(p, "pendingText", page->pendingText);
  });
}
