/*
 * Replaces one account's privileges text directly in the store file, found by data folder and user
 * name; a missing file or unknown name throws StorageError before the UPDATE runs.
 */
#include "servers/game/privileges.h"

#include <filesystem>

#include "servers/game/accounts.h"
#include "servers/game/backup.h"
#include "servers/game/database.h"
#include "servers/game/schema.h"

namespace game {

void SetPrivileges(const std::string& dataDir, const std::string& userName, const std::string& privileges) {
  const std::string file = StoreFile(dataDir);
  // Never a new, empty store made by a mistyped folder.
  if (!std::filesystem::is_regular_file(file)) throw StorageError("no store at " + file);
  Database db(file, true, Migrations(), 1);
  auto c = db.Acquire();
  const auto id = PlayerByName(*c, userName);
  if (!id) throw StorageError("no account named " + userName);
  // Overwrites the old text, so privileges to be kept must be passed again.
  c->Prepare("UPDATE players SET privileges = ?2 WHERE id = ?1").Bind(1, *id).Bind(2, privileges).Run();
}

}  // namespace game
