#pragma once
// A highlight sequence without a graph: each ShowNextTutorial lifts the next item's
// object onto a drawing layer of its own with its own hit tester (so it takes presses
// above a blocker) and puts the one before it back.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class TutorialHandler : public engine::Component {
 public:
  struct TutorialItem {
    engine::Ref<engine::GameObject> _hightlightObject;
    std::string message;
    void OnActive(int sortingOrder);
    void OnFinished();
  };

  engine::Ref<engine::ui::Image> _imageBlocker;
  engine::Ref<engine::ui::Text> _messageText;
  std::vector<TutorialItem> _tutorialItem;
  int _current = 0;
  // The drawing layer a lifted item goes to.
  int liftedSortingOrder = 100;

  // Past the last item nothing more is shown: the call is ignored.
  void ShowNextTutorial();
  void HideTutorial();

 protected:
  void Start() override;
};
