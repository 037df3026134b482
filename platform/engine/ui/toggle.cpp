/*
 * Keeps a toggle's state, its check mark and its group in step. A click or Enter goes through Flip
 * to Set, which may refuse; otherwise it stores the state, has the group switch the others off,
 * updates the graphic and invokes the event. Toggles join their group in Awake or SetGroup and
 * leave it in OnDestroy. The group holds references that may lapse, so Toggles() returns only
 * those that still resolve.
 */
#include "platform/engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

void Toggle::Awake() {
  if (ToggleGroup* g = group_.Get()) g->Register(*this);
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(graphic);
  map.Remap(group_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    // Joining while on switches off whichever toggle of the new group was on.
    if (isOn_) group->NotifyOn(*this, true);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* group = group_.Get();
  // In a group that must keep one on, the toggle that is on cannot be switched off.
  if (!on && isOn_ && group && !group->allowSwitchOff && group->AnyTogglesOn() &&
      group->ActiveToggles().size() == 1)
    return;
  if (isOn_ == on) return;
  isOn_ = on;
  // The others go off, with their events, before this toggle's own event: pressing B while A is on
  // reports A off, then B on.
  if (on && group) group->NotifyOn(*this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::Flip() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEvent&) { Flip(); }

void Toggle::OnKey(Key key) {
  if (key == Key::Enter) Flip();
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (Toggle* p = t.Get()) out.push_back(p);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Set would otherwise refuse to switch off the last one; the caller's setting is put back
  // afterwards.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::RemapReferences(const CloneMap& map) {
  std::vector<Ref<Toggle>> copied;
  for (Toggle* t : Toggles())
    if (Toggle* copy = map.CopyOf(t)) copied.emplace_back(copy);
  toggles_ = std::move(copied);
}

void ToggleGroup::Register(Toggle& toggle) {
  // A toggle already listed is not added again, so registering it once more in Awake does not
  // count it twice.
  for (const auto& t : toggles_)
    if (t.Get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyOn(Toggle& toggle, bool notify) {
  for (Toggle* t : Toggles()) {
    if (t == &toggle || !t->IsOn()) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace engine::ui
