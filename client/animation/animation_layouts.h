#pragma once
// The screens' animated characters as layout component types ("SkeletonGraphic",
// "FormationWidgetAnimationSpine", "MainMenuMaskotAnimation", "WinLoseAnimation",
// "WinLoseAnimationController"), and the match's goal banner built in code.

#include "platform/engine/runtime.h"

class GoalAnimationWidgetSpine;

// Registers the component types once.
void RegisterAnimationComponents();

// The goal banner as the widget GoalAnimation under `canvas`: the celebrating trophy
// (with confetti) or the slumped ball, the word "GOAL!" revealed letter by letter and
// its shine.
GoalAnimationWidgetSpine* BuildGoalBanner(engine::Runtime& runtime, engine::GameObject* canvas);
