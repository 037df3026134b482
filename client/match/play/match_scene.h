#pragma once
// The match scene "InGame" (build index 2, the one the play-against-the-bot menu
// loads) built from its screen layout, the layout types of the match client,
// and the menu entries that start a match on this phone.

namespace engine {
class Runtime;
}

inline constexpr int kInGameSceneIndex = 2;

// Registers the match client's layout types (once) and the match scene.
void RegisterMatchScene(engine::Runtime& runtime);
void RegisterMatchComponents();
