#pragma once
// The rows of a list of players under one parent, keyed by player name: a sync
// keeps the rows of players still listed (the same objects, their buttons with
// them), destroys the rows of players gone and adds rows for new ones in order.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/friends/player_row.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

struct ListedPlayer {
  std::string name, id, country;
};

class PlayerList {
 public:
  std::string rowTemplate = "PlayerRow";
  engine::Ref<engine::GameObject> parent;
  // Runs on each new row before it is shown.
  std::function<void(PlayerRow&)> onNewRow;

  void Sync(const std::vector<ListedPlayer>& players);
  void Clear();
  PlayerRow* Find(const std::string& name) const;
  std::vector<PlayerRow*> Rows() const;
  size_t Count() const { return rows_.size(); }

 private:
  std::vector<std::pair<std::string, engine::Ref<PlayerRow>>> rows_;
};
