#pragma once
// The tournament service as a module of the server: its routes under
// "/tournaments", the seed tournaments of content/server/tournaments.json, and the
// settled games of its match rooms, which it hears by standing between the
// referee and the game backend's ledger (each hears every settlement).

#include <functional>
#include <memory>

#include "servers/core/module.h"

namespace tournamentsrv {

class Book;

struct ModuleOptions {
  std::function<std::int64_t()> now;  // unix seconds; the system clock when empty
  std::string seedFile;               // "" reads content/server/tournaments.json
  bool seed = true;
  bool ticker = true;                  // a thread that advances deadlines when nobody asks
};

class TournamentsModule : public server::Module {
 public:
  explicit TournamentsModule(ModuleOptions options = {});
  ~TournamentsModule() override;
  std::string_view Name() const override { return "tournaments"; }
  void Register(server::ModuleContext& context) override;
  void Stop() override;

  // The module's state (null before Register): tests and benches read it directly.
  std::shared_ptr<Book> State() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// The admin command: adds the tournaments of a definition file (one object or a list)
// to the service's state in `dataDir`; returns the new ids. Throws with what is wrong.
std::vector<std::int64_t> AddTournaments(const std::string& dataDir, const std::string& definitionFile);

}  // namespace tournamentsrv
