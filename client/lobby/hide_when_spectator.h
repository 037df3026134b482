#pragma once
// Hides an object from someone who only watches: when it is shown in the main menu
// while the local room member's tag is "watcher". Checked each time it is shown, as the
// same page serves a watcher's join and, later in the scene, a player's search.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class HideObJectWhenSpectator : public engine::Component {
 public:
  engine::Ref<engine::GameObject> hideObject;

  // Whether an object is hidden for the tag in the scene (MainMenu hides, others show).
  static bool Hides(const std::optional<std::string>& tag, bool mainMenu);

 protected:
  void OnEnable() override;
};
