#pragma once
// The account's e-mail address, proven by a code sent to it.

#include "servers/core/router.h"
#include "servers/game/backend.h"

namespace game {

void AddEmailRoutes(server::Router& routes, Backend& backend);

}  // namespace game
