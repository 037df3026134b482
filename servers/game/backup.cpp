/*
 * Copies the game's store out to a file and back through SQLite's backup API. Both directions open
 * the source read-only, run the same whole-database copy and then check the target, so a damaged
 * result ends in a StorageError. A restore also checks its source and takes the data folder's lock
 * before it touches the store.
 */
#include "servers/game/backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "servers/core/data_lock.h"
#include "servers/game/database.h"

namespace game {

namespace {

struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Close>;

Db Open(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // SQLite can hand back a handle even when opening fails, and that handle must still be closed;
  // owning it before the check covers the throw.
  Db owned(db);
  if (rc != SQLITE_OK) throw StorageError("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, 10000);
  return owned;
}

// Passes only when the first row of the check is exactly "ok"; a failure to run the check at all
// is reported as damage too.
void CheckWhole(sqlite3* db, const std::string& path) {
  sqlite3_stmt* s = nullptr;
  std::string verdict = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    verdict = text ? text : "";
  } else {
    verdict = sqlite3_errmsg(db);
  }
  sqlite3_finalize(s);
  if (verdict != "ok") throw StorageError(path + " is damaged (" + verdict.substr(0, 200) + ")");
}

// Every page of `from` into `to`, in one step: one snapshot, never a mix of two.
void Copy(sqlite3* from, sqlite3* to, const std::string& what) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) throw StorageError(what + ": " + sqlite3_errmsg(to));
  int rc = SQLITE_OK;
  do {
    // -1 asks for all the remaining pages, so a full copy ends in SQLITE_DONE; a busy or locked
    // database is tried again after 20 ms.
    rc = sqlite3_backup_step(backup, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw StorageError(what + ": " + sqlite3_errstr(rc));
}

}  // namespace

std::string StoreFile(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "game" / "game.sqlite").string();
}

void BackUpStore(const std::string& dataDir, const std::string& to) {
  const std::string from = StoreFile(dataDir);
  if (!std::filesystem::is_regular_file(from)) throw StorageError("no store at " + from);
  std::filesystem::remove(to);
  Db source = Open(from, SQLITE_OPEN_READONLY);
  {
    // The umask makes the new file private from its creation, before any page is written to it.
    const mode_t old = ::umask(077);
    Db target = Open(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ::umask(old);
    Copy(source.get(), target.get(), "cannot back up " + from + " to " + to);
    CheckWhole(target.get(), to);
  }
  ::chmod(to.c_str(), 0600);
}

void RestoreStore(const std::string& from, const std::string& dataDir) {
  Db copy = Open(from, SQLITE_OPEN_READONLY);
  CheckWhole(copy.get(), from);
  // Declared before the target, so that on return the target is closed before the lock is
  // released.
  const server::DataLock lock(dataDir);
  if (!lock.Held()) throw StorageError("a server is running on " + dataDir + "; stop it before a restore");
  const std::string store = StoreFile(dataDir);
  std::filesystem::create_directories(std::filesystem::path(store).parent_path());
  const mode_t old = ::umask(077);
  Db target = Open(store, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ::umask(old);
  Copy(copy.get(), target.get(), "cannot restore " + from + " to " + store);
  CheckWhole(target.get(), store);
}

}  // namespace game
