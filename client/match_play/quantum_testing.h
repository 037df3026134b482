#pragma once
// The match test harness: a stand-alone starter for a test scene. It starts the
// match without menus, server or recent match, both players on this phone with
// the players' data given as they are, through the scene's runner, and shows the
// plain result page at the end. The online modes (a room as player or observer)
// and their connection-trouble keys wait for the room client.

#include <array>

#include "client/match_play/quantum_simulation.h"
#include "platform/engine/component.h"

class QuantumTesting : public engine::Component {
 public:
  TestMode Mode = TestMode::LocalPlay;
  RuntimePlayer LocalP1;
  RuntimePlayer LocalP2;

 protected:
  void Awake() override;
};
