#pragma once
// The tutorial offer ("Want a guided tour?"), opened by the play-with-friends tour
// and from the main menu's information button. Both buttons return to the main menu
// and close it; the tour's graph hears which one was pressed ("accept" starts the
// tour, "skip" passes it by and it is not offered again). On the phone's first
// log-in an accept also starts the play-with-friends tour.

#include "client/services/widget.h"
#include "client/tutorial/tutorial_manager.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class TutorialWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> _skipButton;
  engine::Ref<engine::ui::Button> _acceptButton;
  engine::Ref<TutorialManager> _tutorialManager;

  void CloseWidget();

 protected:
  void OnAwake() override;

 private:
  void Answer(bool accepted);
  TutorialManager* Manager() const;
};
