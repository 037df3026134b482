/*
 * Holds the selector's state. Previous, Next and SetCurrent share one path that wraps or clamps
 * the index, marks the components dirty and raises the event; Configure and ValidateCurrent write
 * the index directly and raise nothing.
 */
#pragma once
// A left/right option selector: a text showing the current option and previous and
// next buttons, optionally wrapping round at either end.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class SelectorField : public engine::Component {
 public:
  using SelectionChangedEvent = engine::Event<int>;

  // Each of these three references may be unset; the code tests them before use.
  engine::Ref<engine::ui::Button> __previousButton;
  engine::Ref<engine::ui::Button> __nextButton;
  engine::Ref<engine::ui::Text> __currentSelectionText;

  int OptionCount() const { return static_cast<int>(__options.size()); }
  bool HasOptions() const { return OptionCount() > 0; }
  // Returns a copy, so editing it does not change the field; use SetOptions for that.
  std::vector<std::string> Options() const { return __options; }
  void SetOptions(std::vector<std::string> options);
  int Current() const { return __current; }
  void SetCurrent(int value);
  bool Wrap() const { return __wrap; }
  bool HasPrevious() const;
  bool HasNext() const;

  // At an end without wrap, clamping gives the current index back, so SetCurrent returns with no
  // event.
  void Previous() { SetCurrent(__current - 1); }
  void Next() { SetCurrent(__current + 1); }
  void ClearOptions();
  void ValidateOption(int& option) const;
  void ValidateCurrent() { ValidateOption(__current); }
  void SetComponentsDirty() { _componentsDirty = true; }

  // Keep the returned id: removal needs it.
  engine::ListenerId AddSelectionChangedListener(std::function<void(int)> listener) {
    return __onSelectionChanged.AddListener(std::move(listener));
  }
  void RemoveSelectionChangedListener(engine::ListenerId id) { __onSelectionChanged.RemoveListener(id); }

  void RefreshComponents(bool force);
  // The fields as the screen layout sets them, without clamping or notice.
  void Configure(std::vector<std::string> options, int current, bool wrap) {
    __options = std::move(options);
    __current = current;
    __wrap = wrap;
    SetComponentsDirty();
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { RefreshComponents(false); }

 private:
  void OnOptionsChanged();
  void RaiseSelectionChanged();

  std::vector<std::string> __options;
  // Starts with nothing selected; from -1, SetOptions with a non-empty list gives 0.
  int __current = -1;
  bool __wrap = false;
  SelectionChangedEvent __onSelectionChanged;
  bool _componentsDirty = true;
  // Kept so that OnDisable removes just what OnEnable added and leaves other listeners on the
  // buttons alone.
  engine::ListenerId previousListener_ = 0;
  engine::ListenerId nextListener_ = 0;
};
