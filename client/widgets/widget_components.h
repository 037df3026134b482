#pragma once
// The layout types of the shared pop-ups and controls, so every scene's layout can
// carry them: "UI_Manager", "Page", "Widget", the standard pop-ups and the small
// controls. Safe to call twice.

#include <string_view>

#include "client/services/ui_ids.h"
#include "platform/engine/ui/layout_loader.h"

void RegisterWidgetComponents();

// A page or widget id named in a layout ("PageID", "WidgetID"); an unknown name is
// reported and gives None.
Page_ID PageIdOf(const engine::ui::Json& props, std::string_view key = "PageID");
Widget_ID WidgetIdOf(const engine::ui::Json& props);
