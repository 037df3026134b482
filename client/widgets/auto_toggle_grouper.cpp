/*
 * Does its work once in Start: a toggle without a group is left alone, and the component goes
 * either way.
 */
#include "client/widgets/auto_toggle_grouper.h"

#include "platform/engine/runtime.h"
#include "platform/engine/ui/toggle.h"

void AutoToggleGrouper::Start() {
  auto* toggle = GetComponent<engine::ui::Toggle>();
  if (toggle && toggle->Group())
    if (auto* nearest = Owner().GetComponentInParent<engine::ui::ToggleGroup>()) toggle->SetGroup(nearest);
  GetRuntime().Destroy(this);
}
