#pragma once
// What an account may do beyond playing, as the operator grants it from the command
// line (the server running or not): the privileges travel with the account's log-in
// record and with its session token to the other services, which decide by them.

#include <string>

#include "servers/core/module.h"     // the privileges' names
#include "servers/game/database.h"  // StorageError

namespace game {

// Sets the privileges of the account named `userName` in the store of `dataDir` (""
// takes every one away); throws StorageError when there is no store or no such account.
void SetPrivileges(const std::string& dataDir, const std::string& userName, const std::string& privileges);

}  // namespace game
