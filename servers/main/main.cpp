// discfootball-server: the local stand-ins for the game's outside services in
// one process. The first line of output names the address it listens on.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <exception>
#include <string_view>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "servers/core/server.h"
#include "servers/core/tls.h"
#include "servers/game/backup.h"
#include "servers/game/privileges.h"
#include "servers/modules/all_modules.h"
#include "servers/tournaments/tournaments_module.h"

namespace {

// Each line with the UTC time to the millisecond, so that the log of a failure can be
// put beside the time a player saw it (and its request id, in the answer's header).
void LogWithTimes() {
  dflog::SetConsoleEnabled(false);
  dflog::AddSink([](dflog::Level level, std::string_view line) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    const std::string_view name = dflog::LevelName(level);
    std::fprintf(stderr, "%s.%03dZ [%.*s] %.*s\n", stamp, static_cast<int>(ms), static_cast<int>(name.size()), name.data(),
                 static_cast<int>(line.size()), line.data());
  });
}

}  // namespace

int main(int argc, char** argv) {
  const server::ParsedArgs args = server::ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (args.help) {
    std::fputs(server::Usage().c_str(), stdout);
    return 0;
  }
  if (!args.error.empty()) {
    std::fprintf(stderr, "discfootball-server: %s\n%s", args.error.c_str(), server::Usage().c_str());
    return 2;
  }
  LogWithTimes();
  // The referee replays matches with the stadium data of the content folder, which the
  // simulation finds through DF_CONTENT_DIR: named here, so that a server started from
  // any folder settles its matches instead of voiding them.
  if (const char* set = std::getenv("DF_CONTENT_DIR"); !set || !*set) {
    std::string content = args.config.contentDir;
    if (content.empty()) content = std::filesystem::exists("content/stadium") ? "content" : DF_SOURCE_CONTENT;
    setenv("DF_CONTENT_DIR", content.c_str(), 0);
  }
  try {
    if (args.backUpTo) {
      game::BackUpStore(args.config.dataDir, *args.backUpTo);
      std::printf("backed up %s to %s\n", game::StoreFile(args.config.dataDir).c_str(), args.backUpTo->c_str());
      return 0;
    }
    if (args.restoreFrom) {
      game::RestoreStore(*args.restoreFrom, args.config.dataDir);
      std::printf("restored %s from %s\n", game::StoreFile(args.config.dataDir).c_str(), args.restoreFrom->c_str());
      return 0;
    }
    if (args.addTournament) {
      for (const std::int64_t id : tournamentsrv::AddTournaments(args.config.dataDir, *args.addTournament))
        std::printf("tournament %lld\n", static_cast<long long>(id));
      return 0;
    }
    if (args.grantCommentator || args.revokeCommentator) {
      const bool grant = args.grantCommentator.has_value();
      const std::string& name = grant ? *args.grantCommentator : *args.revokeCommentator;
      game::SetPrivileges(args.config.dataDir, name, grant ? std::string(server::kCommentatorPrivilege) : std::string());
      std::printf("%s %s the commentator's right\n", name.c_str(), grant ? "holds" : "no longer holds");
      return 0;
    }
    if (args.makeLocalCa) {
      const server::LocalAuthority a = server::MakeLocalAuthority(*args.makeLocalCa);
      std::printf("%s\n%s\n%s\n", a.caFile.c_str(), a.certFile.c_str(), a.keyFile.c_str());
      return 0;
    }
    server::Server s(args.config, server::AllModules(args.config));
    s.Start();
    std::printf("discfootball-server listening on %s\n", s.BaseUrl().c_str());
    std::fflush(stdout);
    s.Wait(/*handleSignals=*/true);
    return 0;
  } catch (const std::exception& e) {
    dflog::Error(std::string("discfootball-server: ") + e.what());
    return 1;
  }
}
