#pragma once
// The chat's components as the screen layouts name them.

void RegisterChatUi();
