#pragma once
// Starts the tutorial the stored progress names. The first match is loaded behind a
// cover with a progress slider when the game state becomes TUTORIAL; the
// play-with-friends tour starts once the main menu is up (half a second after the
// scene wakes when it is the one due, and whenever the state becomes TUTORIAL).

#include <string>

#include "client/tutorial/tutorial_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"

class SceneTutorial : public engine::Component {
 public:
  engine::Ref<TutorialManager> _tutorialManager;
  engine::Ref<engine::ui::Image> _mask;
  engine::Ref<engine::ui::Slider> _slider;
  // The scene of the first match's tour.
  static constexpr std::string_view kFirstMatchScene = "TutorialMatch";

  void ON_TUTORIAL();
  void ON_CHALLENGEFRIENDS() {}
  engine::Routine StartTutorial(TutorialManager::Tutorial tutorial);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// The tutorial components of the screen layouts (once).
void RegisterTutorialComponents();
