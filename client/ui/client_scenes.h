#pragma once
// The client's scenes, built from their screen layouts in content/ui: the start-up
// scene "Splash" (build index 0, the restart point) and the main menu "MainMenu" (1).

namespace engine {
class Runtime;
}

inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainMenuSceneIndex = 1;

void RegisterClientScenes(engine::Runtime& runtime);
