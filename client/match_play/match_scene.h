#pragma once
// The match scene "InGame" (build index 2, the one the play-against-the-bot menu
// loads) built from its screen layout, the layout types of the match client,
// and the menu entries that start a match on this phone.

namespace engine {
class Runtime;
}

inline constexpr int kInGameSceneIndex = 2;
// The match test harness's scene: a match without menus (tests and tools).
inline constexpr int kMatchTestSceneIndex = 3;

// Registers the match client's layout types (once), the match scene and the harness's.
void RegisterMatchScene(engine::Runtime& runtime);
void RegisterMatchComponents();
// The formation picker and its views, which the menus show too.
void RegisterFormationComponents();
