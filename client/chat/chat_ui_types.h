#pragma once
// The chat's components as the screen layouts name them.

#include "platform/engine/ui/layout_loader.h"

void RegisterChatUi();

class RoomChatPanel;
// The panel's parts, named in a layout's component.
void BindRoomChatPanel(RoomChatPanel& c, const engine::ui::Json& p, engine::ui::LayoutBinder& b);
