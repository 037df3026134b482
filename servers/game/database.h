#pragma once
// SQLite storage of the game backend: a pool of connections to one file in WAL
// mode, prepared statements only (cached per connection), the schema version
// in the file and migrations as numbered steps. A write goes in one IMMEDIATE
// transaction; with durable sync, a committed transaction is on the disk when
// the commit returns, so an answered write survives a kill of the process.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A prepared statement with its parameters bound by position (1-based).
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  Statement& BindNull(int index);

  bool Step();  // true: a row is ready
  void Run();   // steps to the end
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  double Real(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

class Connection {
 public:
  // `writeLock` is shared by the connections of one file: writers queue on it
  // instead of on SQLite's busy back-off, whose sleeps would stall answers.
  Connection(const std::string& path, bool durable, std::mutex* writeLock = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The statement for `sql`, prepared once per connection and reset on each use.
  Statement Prepare(std::string_view sql);
  void Execute(std::string_view sql);  // for fixed texts only (schema, pragmas)
  std::int64_t LastInsertId() const;
  int Changes() const;
  sqlite3* Handle() const { return db_; }
  std::mutex* WriteLock() const { return writeLock_; }

 private:
  sqlite3* db_ = nullptr;
  std::mutex* writeLock_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// Commits at Commit(); rolls back when left without it (an error was thrown).
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  void Commit();

 private:
  Connection& c_;
  std::unique_lock<std::mutex> lock_;
  bool done_ = false;
};

// A consistent view for several reads, without the write lock: in WAL mode it waits for
// no writer. Ended when left.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& c);
  ~ReadSnapshot();

 private:
  Connection& c_;
};

class Database {
 public:
  // Opens (creating) the file and brings its schema to the newest version.
  Database(std::string path, bool durable, const std::vector<std::string_view>& migrations, int poolSize);
  ~Database();

  class Lease {
   public:
    Lease(Database& db, std::unique_ptr<Connection> c) : db_(db), c_(std::move(c)) {}
    ~Lease();
    Lease(Lease&&) = delete;
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_.get(); }

   private:
    Database& db_;
    std::unique_ptr<Connection> c_;
  };
  // A connection for this request; waits when all are in use.
  Lease Acquire();
  int SchemaVersion();

 private:
  std::string path_;
  bool durable_;
  std::mutex writeMutex_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> free_;
};

}  // namespace game
