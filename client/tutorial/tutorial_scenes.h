#pragma once
// The tutorial's scenes, built from their screen layouts in content/ui: "Tutorial"
// (build index 5, where a first log-in goes) and the first tutorial's match
// "TutorialMatch" (6), with the layout types of the tutorial match.

namespace engine {
class Runtime;
}

inline constexpr int kTutorialSceneIndex = 5;
inline constexpr int kTutorialMatchSceneIndex = 6;

void RegisterTutorialScenes(engine::Runtime& runtime);
void RegisterTutorialMatchComponents();
