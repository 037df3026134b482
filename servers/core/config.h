#pragma once
// Start-up settings of the server. Every limit is a setting with a stated default.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port (printed on the first line)
  std::string dataDir = "./server-data";
  std::string tlsCert;  // PEM files; both empty: plain HTTP
  std::string tlsKey;
  std::string contentDir;  // seed data; empty: found like the game's content folder
  std::string assetsDir;   // the asset host's bundles; empty: "assets" beside the bin folder
  std::size_t assetBytesPerSecond = 0;  // the asset host's pace; 0: as fast as it goes
  int ioThreads = 0;       // socket reads and writes; 0: a third of the cores, 2 to 8
  int workerThreads = 0;   // route handlers; 0: one per core up to 8 (at least 4)
  // Bodies: a route that takes large ones (a verification picture) says so, and even
  // there a large body is read only for a live session; every other body (log-in,
  // registration, a request without a session) is held to the small limit.
  std::size_t maxBodyBytes = 4 * 1024 * 1024;
  std::size_t maxOpenBodyBytes = 16 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  // A request's header must be whole this long after its first byte (or after the
  // connection opened): a client that sends it slowly holds no slot for long.
  std::chrono::seconds headerTimeout{10};
  std::size_t maxWebSocketMessage = 64 * 1024;
  std::size_t maxWebSocketQueue = 4 * 1024 * 1024;  // queued outgoing bytes per client
  // Open connections at once; past it a new one is answered 503 with Retry-After.
  // Lowered at start to what the process's descriptor limit leaves room for.
  int maxConnections = 2000;
  // Open connections from one address; past it a new one from there is answered 429.
  int maxConnectionsPerAddress = 64;
  // Requests waiting for a worker; past it a request is answered 503 with Retry-After.
  std::size_t maxQueuedRequests = 2048;
  std::chrono::seconds idleTimeout{60};
  // How long a match step waits for a side that sent no input before it goes on without it.
  int roomStepTimeoutMs = 50;
  // How long a match side may send nothing, its connection open, before it counts as gone.
  int roomAbsentAfterMs = 1000;
  // The file holding the key that lets an operator send push messages; empty: nobody can.
  std::string pushOperatorKeyFile;
  bool quiet = false;  // no per-request lines
  bool durableSync = true;  // storage: every acknowledged write reaches the disk
  // Password hashing (argon2id) runs on a pool of its own so that log-ins never
  // hold the request workers. 2 passes over 19 MiB is the usual interactive
  // log-in cost; lower it only for tests.
  int hashingThreads = 0;  // 0: a quarter of the cores, at least 2
  std::size_t hashingQueue = 1024;  // log-ins waiting for a hashing thread; more: 503
  // New accounts per address: a burst, then this many an hour.
  int registrationsPerHour = 20;
  // Log-in attempts per address that may be hashing or have failed in the last minute
  // (an attempt is charged before its password is hashed and given back when it was right).
  int loginAttemptsPerMinute = 30;
  std::uint32_t passwordPasses = 2;
  std::uint32_t passwordMemoryKiB = 19 * 1024;

  // The server's wall clock (its games' dates, its time service, its messages' stamps):
  // the machine's, moved by this many seconds (--clock sets where it starts; it runs on).
  std::int64_t clockOffsetSeconds = 0;

  bool UsesTls() const { return !tlsCert.empty(); }
  std::int64_t WallSeconds() const;
  std::int64_t WallMs() const;
  // The route handlers there are: workerThreads, or one per core up to 8 (at least 4).
  int Workers() const;
};

struct ParsedArgs {
  ServerConfig config;
  std::optional<std::string> makeLocalCa;  // --make-local-ca DIR: write the certificates, exit
  std::optional<std::string> backUpTo;     // --backup FILE: copy the store of --data while it runs, exit
  std::optional<std::string> addTournament;  // --add-tournament FILE: add its tournaments to --data's service, exit
  std::optional<std::string> restoreFrom;  // --restore FILE: put a copy back into --data (stopped), exit
  // --grant-commentator NAME / --revoke-commentator NAME: that account's right to comment, exit
  std::optional<std::string> grantCommentator, revokeCommentator;
  bool help = false;
  std::string error;  // not empty: the arguments are wrong
};

ParsedArgs ParseArgs(const std::vector<std::string>& args);
std::string Usage();

}  // namespace server
