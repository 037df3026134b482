#pragma once
// A mask picture that exposes the one control (or scene object) of a tour's step:
// attaching makes it the active mask, gives the target its raycast item (so a press
// on it is passed through and reported as "next") and moves the mask over the
// target. The find variant waits, searches its target by name under a parent, and
// only then attaches; it stays invisible while it searches.

#include <string>

#include "client/tutorial/tutorial_manager.h"
#include "client/widgets/waiting_for_child_count.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/ui_types.h"

class TutorialRaycastItem;
namespace engine::fx {
class SpriteRenderer;
}

class T_UIAttachMask : public engine::Component {
 public:
  engine::Ref<TutorialManager> _tutorialManager;
  engine::ui::Vec2 ratio{1, 1};
  bool selfEvent = false;
  bool waitForResponse = false;
  float _maskDelayEvent = 0.3f;
  engine::Ref<engine::GameObject> target;
  TargetType _targetType = TargetType::UI;
  bool alwaysUpdate = false;
  engine::Ref<engine::GameObject> _myRect;

  void Attach();
  void SetTargetClickable();
  virtual void SetPosition();
  virtual engine::Routine WaitResponse(engine::Ref<TutorialRaycastItem> item);

 protected:
  void Update() override;

 private:
  void PlaceOverWorld(const engine::fx::SpriteRenderer& sprite);
};

class T_Find_Gameobject : public T_UIAttachMask {
 public:
  engine::Ref<engine::GameObject> lookParent;
  std::string targetName;
  float _findDelay = 0;
  engine::Ref<IT_WaitingFor> t_WaitingFor;

  void FindTarget();
  void Activate();
  void ToggleVisual(bool active);
  // The first object named `childName` under `parent`, depth first in child order
  // (a match in an earlier child's subtree wins over a later direct child).
  static engine::GameObject* RecursiveFindChild(engine::GameObject* parent, std::string_view childName);
  engine::Routine GetTarget();
};
