#pragma once
// Control of the engine's time scale: clamped to the supported range, faded towards a
// target, and paused (scale 0) and resumed. Game time, timers and routines that wait
// for game time follow it.

#include "client/services/client_context.h"

class VKR_TimeUtility {
 public:
  static double TimeScale();
  // Sets the clamped scale and the fixed step to the initial step times the new scale.
  static void SetTimeScale(double value);
  static double ClampTimeScale(double t);
  static double AdjustedTimeScale();
  // One step of a fade, called every frame.
  static void FadeTimeScale(double targetTimeScale, double fadeSpeed);
  static bool Paused();
  static void SetPaused(bool paused);
  // The fixed step when the class was first used.
  static double InitialFixedTimeStep();

  static constexpr double m_MinTimeScale = 0.1;
  static constexpr double m_MaxTimeScale = 1.0;

 private:
  struct State {
    bool m_Paused = false;
    double m_TimeScaleOnPause = 1.0;
    double m_InitialFixedTimeStep = 0;  // 0 until first use
  };
  static inline bool& m_Paused = ClientContext::Part<State>().m_Paused;
  static inline double& m_TimeScaleOnPause = ClientContext::Part<State>().m_TimeScaleOnPause;
  static inline double& m_InitialFixedTimeStep = ClientContext::Part<State>().m_InitialFixedTimeStep;
};
