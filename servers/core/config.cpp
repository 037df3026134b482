/*
 * Turns the command line into a ParsedArgs and works out the settings that are computed rather
 * than stored. ParseArgs walks the arguments once, writing settings into the config and one-off
 * commands into fields of their own, and puts the trouble it finds into the error text;
 * ParseNumber checks the numeric values. WallMs and WallSeconds add the offset that --clock sets
 * to the machine's time. The text in Usage is written by hand, so a changed option has to be
 * changed there too.
 */
#include "servers/core/config.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "servers/core/utc_time.h"

namespace server {

namespace {

// Takes the whole text as one decimal number from low to high, both included. from_chars skips no
// spaces and accepts no plus sign, so "80x", " 80", "+80" and an empty text all fail, as does a
// number too big for long long. On failure `out` keeps its old value. The bounds a caller passes
// must fit T, because the cast checks nothing.
template <typename T>
bool ParseNumber(const std::string& text, T& out, long long low, long long high) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = static_cast<T>(value);
  return true;
}

}  // namespace

// A set thread count wins; otherwise the processor count is held between 4 and 8, so 2 processors
// give 4, 6 give 6 and 16 give 8. hardware_concurrency may return 0 when the count is unknown,
// which also gives 4.
int ServerConfig::Workers() const {
  return workerThreads > 0 ? workerThreads : std::max(4, static_cast<int>(std::min(8u, std::thread::hardware_concurrency())));
}

// The offset is in seconds and is scaled before it is added: a machine at 5000 ms with an offset
// of 2 gives 7000. The system clock can be set back, so later calls may return less.
std::int64_t ServerConfig::WallMs() const {
  const auto machine = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return machine.count() + clockOffsetSeconds * 1000;
}

std::int64_t ServerConfig::WallSeconds() const {
  const auto machine = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return machine.count() + clockOffsetSeconds;
}

std::string Usage() {
  return "usage: discfootball-server [--data DIR] [--port N] [--host ADDR] [--tls-cert FILE --tls-key FILE]\n"
         "                           [--content DIR] [--threads N] [--max-body BYTES] [--quiet] [--no-sync]\n"
         "                           [--assets DIR] [--assets-rate BYTES_PER_SECOND]\n"
         "                           [--hash-threads N] [--io-threads N] [--step-timeout MS] [--absent-after MS]\n"
         "                           [--max-connections N] [--max-per-address N] [--register-limit N] [--login-limit N]\n"
         "                           [--push-operator-key-file FILE] [--clock YYYY-MM-DDTHH:MM[:SS]]\n"
         "       discfootball-server --make-local-ca DIR\n"
         "       discfootball-server --data DIR --backup FILE    (while the server runs)\n"
         "       discfootball-server --data DIR --restore FILE   (while it is stopped)\n"
         "       discfootball-server --data DIR --add-tournament FILE   (while it is stopped)\n"
         "       discfootball-server --data DIR --grant-commentator NAME | --revoke-commentator NAME\n"
         "  --port 0 (the default) takes any free port; the first line of output names it.\n"
         "  --make-local-ca DIR writes ca.pem, server.pem and server.key for 127.0.0.1/localhost\n"
         "  into DIR unless they are there, and exits.\n"
         "  --add-tournament FILE adds the tournaments FILE defines (one JSON object, a list, or\n"
         "  {\"tournaments\": [...]}) to the tournament service and prints their ids.\n"
         "  --push-operator-key-file FILE: the key (first line, 16 characters or more) an operator\n"
         "  sends push messages with; without it nobody can send.\n"
         "  --clock UTC: the server's clock starts at that UTC date-time and runs on from there\n"
         "  (a test's or a rehearsal's day; the game reads the server's time from it).\n"
         "  --grant-commentator NAME gives that account the right to comment watched matches\n"
         "  (from its next log-in); --revoke-commentator NAME takes it away.\n";
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs out;
  ServerConfig& c = out.config;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option. Whatever comes next is taken, even if it starts with dashes; only the
    // end of the list is an error.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        out.error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--data") {
      // The result can be ignored here: a missing value has set the error, which is checked after
      // each option.
      value(c.dataDir);
    } else if (a == "--host") {
      value(c.host);
    } else if (a == "--content") {
      value(c.contentDir);
    } else if (a == "--assets") {
      value(c.assetsDir);
    } else if (a == "--assets-rate") {
      // value(v) goes first, so a missing value keeps its own message and is not also parsed as a
      // number.
      if (value(v) && !ParseNumber(v, c.assetBytesPerSecond, 1, 1LL << 40)) out.error = "bad asset pace " + v;
    } else if (a == "--tls-cert") {
      value(c.tlsCert);
    } else if (a == "--tls-key") {
      value(c.tlsKey);
    } else if (a == "--port") {
      if (value(v) && !ParseNumber(v, c.port, 0, 65535)) out.error = "bad port " + v;
    } else if (a == "--threads") {
      if (value(v) && !ParseNumber(v, c.workerThreads, 1, 256)) out.error = "bad thread count " + v;
    } else if (a == "--hash-threads") {
      if (value(v) && !ParseNumber(v, c.hashingThreads, 1, 256)) out.error = "bad hashing thread count " + v;
    } else if (a == "--io-threads") {
      if (value(v) && !ParseNumber(v, c.ioThreads, 1, 64)) out.error = "bad io thread count " + v;
    } else if (a == "--step-timeout") {
      if (value(v) && !ParseNumber(v, c.roomStepTimeoutMs, 1, 60000)) out.error = "bad step time-out " + v;
    } else if (a == "--absent-after") {
      if (value(v) && !ParseNumber(v, c.roomAbsentAfterMs, 100, 600000)) out.error = "bad absence time " + v;
    } else if (a == "--max-body") {
      if (value(v) && !ParseNumber(v, c.maxBodyBytes, 1024, 64LL * 1024 * 1024)) out.error = "bad body limit " + v;
    } else if (a == "--max-connections") {
      if (value(v) && !ParseNumber(v, c.maxConnections, 1, 1000000)) out.error = "bad connection limit " + v;
    } else if (a == "--max-per-address") {
      if (value(v) && !ParseNumber(v, c.maxConnectionsPerAddress, 1, 1000000)) out.error = "bad per-address limit " + v;
    } else if (a == "--register-limit") {
      if (value(v) && !ParseNumber(v, c.registrationsPerHour, 1, 1000000)) out.error = "bad registration limit " + v;
    } else if (a == "--login-limit") {
      if (value(v) && !ParseNumber(v, c.loginAttemptsPerMinute, 1, 1000000)) out.error = "bad log-in limit " + v;
    } else if (a == "--push-operator-key-file") {
      value(c.pushOperatorKeyFile);
    } else if (a == "--clock") {
      if (value(v)) {
        const auto start = UtcSeconds(v);
        if (!start) {
          out.error = "bad clock " + v + " (YYYY-MM-DDTHH:MM[:SS], UTC)";
        } else {
          // Stored as a distance from the machine's time, so the clock runs on: a start of 1000 on
          // a machine at 400 stores 600, and five seconds later the clock reads 1005. A fresh
          // config supplies the present time, so a repeated --clock is not measured against the
          // offset set before it.
          c.clockOffsetSeconds = *start - ServerConfig{}.WallSeconds();
        }
      }
    } else if (a == "--quiet") {
      c.quiet = true;
    } else if (a == "--no-sync") {
      c.durableSync = false;
    } else if (a == "--make-local-ca") {
      if (value(v)) out.makeLocalCa = v;
    } else if (a == "--backup") {
      if (value(v)) out.backUpTo = v;
    } else if (a == "--add-tournament") {
      if (value(v)) out.addTournament = v;
    } else if (a == "--restore") {
      if (value(v)) out.restoreFrom = v;
    } else if (a == "--grant-commentator") {
      if (value(v)) out.grantCommentator = v;
    } else if (a == "--revoke-commentator") {
      if (value(v)) out.revokeCommentator = v;
    } else {
      out.error = "unknown option " + a;
    }
    // The first error ends the parsing, so a later option cannot overwrite its message; `out`
    // keeps what was read until then.
    if (!out.error.empty()) return out;
  }
  // Checked after the loop because the two options may come in either order; both or neither must
  // be given.
  if (c.tlsCert.empty() != c.tlsKey.empty()) out.error = "--tls-cert and --tls-key go together";
  return out;
}

}  // namespace server
