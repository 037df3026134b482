#pragma once
// A choice among texts. Pressing it opens its list over everything else on its
// canvas: one pressable item per option, and a blocker around them that closes the
// list when pressed. Choosing an item sets the value and closes the list.

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/selectable.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::string image;
  };

  Event<int> onValueChanged;
  Ref<Text> captionText;
  std::vector<OptionData> options;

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

 private:
  void Set(int value, bool notify);

  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace engine::ui
