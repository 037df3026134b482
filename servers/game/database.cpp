/*
 * Opens the game's SQLite file, checks it, steps its schema forward and then fills a pool of
 * connections. A request leases a connection, prepares statements from its cache and gives both
 * back by leaving scope, statements first. Writers queue on one mutex shared by the pool before
 * they open a transaction; readers do not take it. A failed call throws StorageError, and the
 * destructors then undo the work.
 */
#include "servers/game/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game {

namespace {

void Check(int rc, sqlite3* db, std::string_view what) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

}  // namespace

Statement::~Statement() {
  // The handle belongs to the connection's cache, so it is rewound, not finalized. Reset alone
  // keeps old bindings, so they are cleared too for the next user of the same SQL.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value), sqlite3_db_handle(stmt_), "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLite copies the bytes (SQLITE_TRANSIENT), so a temporary string may be bound and die before
  // Step.
  Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
        sqlite3_db_handle(stmt_), "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(sqlite3_bind_null(stmt_, index), sqlite3_db_handle(stmt_), "bind");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  Check(rc, sqlite3_db_handle(stmt_), "step");
  return rc == SQLITE_ROW;
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The byte count keeps embedded zero bytes. A NULL column reads as an empty string; IsNull tells
  // the two apart.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Connection::Connection(const std::string& path, bool durable, std::mutex* writeLock) : writeLock_(writeLock) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw StorageError("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 10000);
  try {
    Execute("PRAGMA journal_mode=WAL");
    Execute(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Execute("PRAGMA foreign_keys=ON");
  } catch (const StorageError&) {
    sqlite3_close(db_);  // a file that is no store: the destructor does not run
    throw;
  }
}

Connection::~Connection() {
  // sqlite3_close refuses a connection that still has statements, so they go first.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

// Equal SQL on one connection yields the same handle, so finish one Statement before preparing
// that text again; otherwise the two share rows and bindings.
Statement Connection::Prepare(std::string_view sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr), db_, "prepare");
    it = cache_.emplace(std::string(sql), stmt).first;
  }
  return Statement(it->second);
}

void Connection::Execute(std::string_view sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw StorageError("storage: " + why);
  }
}

std::int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::Changes() const { return sqlite3_changes(db_); }

Transaction::Transaction(Connection& c) : c_(c) {
  // Taken before BEGIN IMMEDIATE and, being a member, released after the destructor's ROLLBACK.
  // The mutex is not recursive: a second Transaction on the same thread while this one lives would
  // block for good.
  if (c_.WriteLock()) lock_ = std::unique_lock(*c_.WriteLock());
  c_.Prepare("BEGIN IMMEDIATE").Run();
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      c_.Prepare("ROLLBACK").Run();
    } catch (const StorageError&) {
      // Nothing was written; the connection resets itself on the next BEGIN.
    }
  }
}

void Transaction::Commit() {
  c_.Prepare("COMMIT").Run();
  // Set only once COMMIT has succeeded; if it throws, the destructor still tries to roll back.
  done_ = true;
}

// A plain BEGIN fixes no view yet; the first read after it does.
ReadSnapshot::ReadSnapshot(Connection& c) : c_(c) { c_.Prepare("BEGIN").Run(); }

ReadSnapshot::~ReadSnapshot() {
  try {
    c_.Prepare("COMMIT").Run();
  } catch (const StorageError&) {
    // Nothing was written; the connection resets itself on the next BEGIN.
  }
}

namespace {

// The file holds names, birth dates, e-mails and phones: this user's alone from the
// first byte (SQLite gives its journal and WAL files the same mode as the file).
void MakePrivate(const std::string& path) {
  // Runs before SQLite opens the file, because closing a descriptor drops this process's POSIX
  // locks on it. The mode here counts only for a new file; chmod below covers an existing one.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

Database::Database(std::string path, bool durable, const std::vector<std::string_view>& migrations, int poolSize)
    : path_(std::move(path)), durable_(durable) {
  MakePrivate(path_);
  std::unique_ptr<Connection> first;
  try {
    first = std::make_unique<Connection>(path_, durable_, &writeMutex_);
  } catch (const StorageError& e) {
    throw StorageError("the data file " + path_ + " is damaged or not a store (" + e.what() + "); restore it from a back-up");
  }
  // A damaged file is refused at the start, by name, rather than found by the first
  // player whose log-in lands on the bad page.
  {
    Statement check = first->Prepare("PRAGMA quick_check");
    std::string verdict = check.Step() ? check.Text(0) : "no answer";
    if (verdict != "ok") {
      throw StorageError("the data file " + path_ + " is damaged (" + verdict.substr(0, 200) +
                         "); restore it from a back-up (discfootball-server --restore FILE)");
    }
  }
  // Each step moves the schema one version on, in its own transaction.
  for (;;) {
    // A version of 2 means migrations 0 and 1 are in. With three in the list, migrations[2] runs,
    // 3 is stored, and the next round ends the loop.
    std::int64_t version = 0;
    {
      Statement s = first->Prepare("PRAGMA user_version");
      if (s.Step()) version = s.Int(0);
    }
    if (version > static_cast<std::int64_t>(migrations.size())) {
      throw StorageError("the data file has schema version " + std::to_string(version) + ", newer than this server");
    }
    if (version == static_cast<std::int64_t>(migrations.size())) break;
    Transaction t(*first);
    first->Execute(migrations[static_cast<std::size_t>(version)]);
    first->Execute("PRAGMA user_version=" + std::to_string(version + 1));
    t.Commit();
  }
  free_.push_back(std::move(first));
  // The first connection counts: a poolSize of 4 opens three more, and even 0 leaves one in the
  // pool.
  for (int i = 1; i < poolSize; ++i) free_.push_back(std::make_unique<Connection>(path_, durable_, &writeMutex_));
}

Database::~Database() = default;

Database::Lease::~Lease() {
  std::lock_guard lock(db_.mutex_);
  db_.free_.push_back(std::move(c_));
  db_.freed_.notify_one();
}

Database::Lease Database::Acquire() {
  std::unique_lock lock(mutex_);
  // There is no time limit: a thread that asks for a second lease while holding the only
  // connection waits forever.
  freed_.wait(lock, [this] { return !free_.empty(); });
  std::unique_ptr<Connection> c = std::move(free_.back());
  free_.pop_back();
  return Lease(*this, std::move(c));
}

int Database::SchemaVersion() {
  Lease c = Acquire();
  Statement s = c->Prepare("PRAGMA user_version");
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace game
