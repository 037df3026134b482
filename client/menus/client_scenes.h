#pragma once
// The client's scenes, built from their screen layouts in content/ui: the start-up
// scene "Splash" (build index 0, the restart point), the main menu "MainMenu" (1) and
// the tournament scene "Tournament" (4; 2 and 3 are the match scenes) and the lobby of a
// play-with-friends league "League" (7; 5 and 6 are the tour's).

namespace engine {
class Runtime;
}

inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr int kTournamentSceneIndex = 4;
inline constexpr int kLeagueSceneIndex = 7;

void RegisterClientScenes(engine::Runtime& runtime);
