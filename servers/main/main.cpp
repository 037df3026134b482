// discfootball-server: the local stand-ins for the game's outside services in
// one process. The first line of output names the address it listens on.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "servers/core/server.h"
#include "servers/core/tls.h"
#include "servers/modules/all_modules.h"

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
  try {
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
