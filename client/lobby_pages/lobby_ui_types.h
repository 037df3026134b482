#pragma once
// The layout types of the online screens (matchmaking, connection indicators,
// reconnection, rejoin failure, game history), so screen layouts in content/ui can
// carry them. Safe to call twice.

void RegisterLobbyUi();
