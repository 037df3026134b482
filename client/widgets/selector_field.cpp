/*
 * Keeps the selected index in step with the option list, the text and the buttons. Changes mark
 * the components dirty for LateUpdate to redraw, so several changes in a frame cost one refresh;
 * the selection event is raised at once, before that redraw.
 */
#include "client/widgets/selector_field.h"

void SelectorField::SetOptions(std::vector<std::string> options) {
  __options = std::move(options);
  OnOptionsChanged();
}

bool SelectorField::HasPrevious() const { return HasOptions() && (__wrap || __current > 0); }
bool SelectorField::HasNext() const { return HasOptions() && (__wrap || __current < OptionCount() - 1); }

// Below 0 gives 0, above the last gives the last: with no options a non-negative
// index becomes -1 and a negative one 0.
void SelectorField::ValidateOption(int& option) const {
  if (option < 0)
    option = 0;
  else if (option > OptionCount() - 1)
    option = OptionCount() - 1;
}

void SelectorField::SetCurrent(int value) {
  if (!HasOptions()) return;
  int count = OptionCount();
  // The % operator keeps the sign of the dividend, hence the second step: with three options, -1
  // gives -1 + 3 = 2, and 3 gives 0.
  int next = __wrap ? ((value % count) + count) % count : value;
  if (!__wrap) ValidateOption(next);
  if (next == __current) return;
  __current = next;
  SetComponentsDirty();
  RaiseSelectionChanged();
}

void SelectorField::ClearOptions() {
  if (!HasOptions()) return;
  __options.clear();
  OnOptionsChanged();
}

void SelectorField::OnOptionsChanged() {
  // The event depends on the index alone: going from five options to three, index 4 becomes 2 and
  // is reported, while index 1 stays silent even if its text differs.
  int old = __current;
  ValidateOption(__current);
  SetComponentsDirty();
  if (__current != old) RaiseSelectionChanged();
}

void SelectorField::RaiseSelectionChanged() {
  // A disabled field still changes its index, but without telling listeners.
  if (IsActiveAndEnabled()) __onSelectionChanged.Invoke(__current);
}

void SelectorField::RefreshComponents(bool force) {
  if (!force && !_componentsDirty) return;
  if (auto* text = __currentSelectionText.Get()) {
    // The index can lie outside the list, as after Configure or with no options; the text is then
    // blank.
    bool has = __current >= 0 && __current < OptionCount();
    text->SetText(has ? __options[static_cast<size_t>(__current)] : "");
  }
  if (auto* b = __previousButton.Get()) b->SetInteractable(HasPrevious());
  if (auto* b = __nextButton.Get()) b->SetInteractable(HasNext());
  _componentsDirty = false;
}

void SelectorField::OnEnable() {
  if (auto* b = __previousButton.Get()) previousListener_ = b->onClick.AddListener([this] { Previous(); });
  if (auto* b = __nextButton.Get()) nextListener_ = b->onClick.AddListener([this] { Next(); });
  RefreshComponents(true);
}

void SelectorField::OnDisable() {
  if (auto* b = __previousButton.Get()) b->onClick.RemoveListener(previousListener_);
  if (auto* b = __nextButton.Get()) b->onClick.RemoveListener(nextListener_);
}
