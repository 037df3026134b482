#pragma once
// A choice among texts. Pressing it opens its list over everything else on its
// canvas: one pressable item per option, and a blocker around them that closes the
// list when pressed. Choosing an item sets the value and closes the list.

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::string image;
  };

  Event<int> onValueChanged;
  // Raised for each row of the list as it is opened (row i is the list's child i + 1,
  // after the blocker), so a screen can lay its own marks on the rows.
  Event<GameObject&> onItemMade;
  Ref<Text> captionText;
  std::vector<OptionData> options;
  // The rows of the opened list: their ground, the chosen row's ground and their text.
  Color itemColor{1, 1, 1, 1}, itemChosenColor{0.8f, 0.8f, 0.8f, 1}, itemTextColor{0, 0, 0, 1};

  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  // Shows the chosen option's text in the caption (after options were changed).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEvent&) override;

 protected:
  void Awake() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  // An open list is laid out again when the screen or the drop-down moved (a phone
  // turned while it is open), so its rows stay under the drop-down and on the screen.
  void LateUpdate() override;
  // An open list belongs to the original: the copy starts closed.
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(int value, bool notify);

  int value_ = 0;
  Ref<GameObject> list_;
  Rect listFor_, listScreen_;  // the drop-down's and the screen's rects the list was laid for
};

}  // namespace engine::ui
