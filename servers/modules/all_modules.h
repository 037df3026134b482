#pragma once
// The modules of discfootball-server, in start order. A new service adds one
// line to the table in all_modules.cpp and its library to this folder's CMake.

#include <memory>
#include <vector>

#include "servers/core/config.h"
#include "servers/core/module.h"
#include "servers/tournaments/tournaments_module.h"

namespace server {

std::vector<std::unique_ptr<Module>> AllModules(const ServerConfig& config);
// The same, with the tournament service's clock and seed chosen (tests).
std::vector<std::unique_ptr<Module>> AllModulesWith(const ServerConfig& config, tournamentsrv::ModuleOptions tournaments);

}  // namespace server
