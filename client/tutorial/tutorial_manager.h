#pragma once
// The client side of the guided tour: it hands named events to the tour's graph
// (through its save point), shows and hides the full-screen dialogue cover and the
// coach's avatar, exposes one control at a time (the screen's own hit tester is off
// while the cover is up; a raycast item lifts the control above the cover), and keeps
// the stored progress: which tutorial comes next.
//
// The graph's steps call the operations below by name (see BindOperations).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/tutorial/save_point.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/text.h"

enum class TargetType { UI = 0, GameObject = 1, Custom = 2 };

class TutorialManager : public engine::Component {
 public:
  enum class Tutorial { None = 0, FirstMatch = 1, Pwf = 2, InviteFriend = 3 };
  static std::string_view NameOf(Tutorial tutorial);
  static constexpr std::string_view kRecordKey = "tutorial";

  std::string defaultLanguage = "English";
  engine::Ref<engine::ui::GraphicRaycaster> graphicRaycaster;
  engine::Ref<engine::GameObject> avatar;
  engine::Ref<engine::GameObject> fullMasked;
  bool enableTutorial = true;
  engine::Ref<engine::GameObject> _activeMask;
  engine::Ref<engine::tutorial::SavePoint> savepoint;
  engine::Ref<engine::GameObject> MainRectView;
  // Where a step's dialogue text is shown; the panel it sits on shows while there is text.
  engine::Ref<engine::ui::Text> dialogueText;

  // The manager of the scene, while there is one.
  static TutorialManager* Existing();

  void TriggerEvent(std::string_view eventName);
  void TriggerTutorial(Tutorial tutorial);
  void Save();
  void OnActiveMaskClick();
  void ShowDialogue(bool showAvatar);
  void ShowDialogue(std::string_view pose);
  void AvatarPose(std::string_view pose);
  void HideDialogue();
  void ShowAvatar(bool show);
  void AvatarPosition(int pos);
  void ActiveMask(engine::GameObject* mask, bool defaultPointer);
  void ActiveMask(engine::ui::Button* mask);
  void HidePanel() {}
  void Done();
  void Done(bool hideDialogue);
  void AddGraphicsRaycast(engine::ui::Button* target);
  void AddGraphicsRaycast(engine::GameObject* target, TargetType targetType);
  // The language code of `language` ("Indonesian" -> "id", "English" -> "en", else itself).
  static std::string LanguageCode(std::string_view language);
  void Updatelanguage();

  static int TutorialRecord();
  static void SetTutorialRecord(int value);

  // The sort order of the full mask's drawing layer: lifted controls go one above it.
  int FullMaskSortingOrder() const;
  bool DialogueShown() const;

  // Switches the localisation service to a language code; false when it cannot.
  static inline std::function<bool(const std::string&)> switchLanguage;
  // Places the avatar (-1 left, 0 centre, 1 right) as the avatar's own positioner does.
  static inline std::function<void(engine::GameObject&, int)> placeAvatar;
  // More operations for the graph's steps, bound by the layers above (a scene's own).
  static inline std::function<void(TutorialManager&, engine::tutorial::SavePoint&)> bindMoreOperations;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BindOperations(engine::tutorial::SavePoint& point);
  engine::GameObject* FindNamed(std::string_view name) const;

  std::vector<engine::Ref<engine::ui::Button>> hookedButtons_;
};
