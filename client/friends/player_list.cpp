/*
 * Matches a set of row objects to a list of players by name. Sync does the work in two passes,
 * first dropping rows and then adding them, and Clear is a Sync with no players. Rows are held by
 * Ref, so lookups pass over a row that no longer exists.
 */
#include "client/friends/player_list.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

void PlayerList::Sync(const std::vector<ListedPlayer>& players) {
  auto listed = [&](const std::string& name) {
    return std::any_of(players.begin(), players.end(), [&](const ListedPlayer& p) { return p.name == name; });
  };
  // An entry whose row is already gone is dropped even if its player is listed, so the second pass
  // builds a new one.
  std::erase_if(rows_, [&](auto& entry) {
    if (entry.second && listed(entry.first)) return false;
    if (entry.second) {
      dflog::Info("destroy: " + entry.first);
      entry.second->Owner().SetActive(false);
      entry.second->GetRuntime().Destroy(&entry.second->Owner());
    }
    return true;
  });
  if (!parent) return;
  for (const ListedPlayer& p : players) {
    // This also skips a name listed twice. Kept rows are not assigned again and new ones go last:
    // rows A, B synced with C, B become B, C.
    if (Find(p.name)) continue;
    engine::GameObject* o = engine::ui::InstantiateTemplate(rowTemplate, parent.Get(), parent->GetRuntime());
    PlayerRow* row = o ? o->GetComponent<PlayerRow>() : nullptr;
    if (!row) continue;
    o->SetName("Player_" + p.name);
    row->Assign(p.name, p.id, p.country);
    if (onNewRow) onNewRow(*row);
    o->SetActive(true);
    rows_.emplace_back(p.name, engine::Ref<PlayerRow>(row));
  }
}

void PlayerList::Clear() { Sync({}); }

PlayerRow* PlayerList::Find(const std::string& name) const {
  for (const auto& [n, row] : rows_)
    if (n == name && row) return row.Get();
  return nullptr;
}

std::vector<PlayerRow*> PlayerList::Rows() const {
  std::vector<PlayerRow*> out;
  for (const auto& entry : rows_)
    if (entry.second) out.push_back(entry.second.Get());
  return out;
}
