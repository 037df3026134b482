#pragma once
// The presentation's small components as screen-layout types: "RotateImageAnimator"
// (__speed), "HeartBeatAnimationEffect" (intensity, animSpeed), "AutoDestroy" (_destroyin).

void RegisterPresentationComponents();
