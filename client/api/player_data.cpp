/*
 * Holds the signed-in player in one function-local static behind the MainUser functions, which set
 * and clear the record and the authenticated flag together.
 */
#include "client/api/player_data.h"

#include <algorithm>
#include <optional>

#include "platform/log/log.h"

namespace {
struct SignedIn {
  std::optional<PlayerData> data;
  bool authenticated = false;
};
SignedIn& State() {
  static SignedIn state;
  return state;
}
}  // namespace

bool PlayerData::IsTester() const {
  std::string lower = roleName;
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return !roleName.empty() && lower == "tester";
}

std::string LoginInfo::GetFullName() const {
  std::string name = firstName + " ";
  if (!middleName.empty()) name += middleName + " ";
  return name + lastName;
}

// The pointer leads into the shared state, so it must not be used after ResetPlayerData has
// destroyed the record.
const PlayerData* MainUser::GetPlayerData() { return State().data ? &*State().data : nullptr; }

void MainUser::SetPlayerData(PlayerData data) {
  State().data = std::move(data);
  State().authenticated = true;
}

bool MainUser::Authenticated() { return State().authenticated; }

void MainUser::ResetPlayerData() {
  State().data.reset();
  State().authenticated = false;
  dflog::Info("MainUser: player data reset");
}
