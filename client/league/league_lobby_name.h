#pragma once
// The league lobby's name label: the league's own name (its table's game name, once
// the lobby has loaded it) in green while connected to the room service.

#include <string>

#include "client/lobby/show_lobby_name.h"

class SetLeagueLobbyName : public ShowLobbyName {
 public:
  std::string GetLobbyName() const override;

 protected:
  // The league's name may come after the connection: the label takes it then.
  void Update() override;
};

// The layout type "SetLeagueLobbyName".
void RegisterLeagueLobbyNameType();
