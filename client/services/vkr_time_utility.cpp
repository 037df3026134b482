/*
 * Drives the engine's time scale and keeps the fixed step proportional to it. The proportion rests
 * on the step read at first use, so SetTimeScale and SetPaused read it before they change
 * anything.
 */
#include "client/services/vkr_time_utility.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

double VKR_TimeUtility::InitialFixedTimeStep() {
  if (m_InitialFixedTimeStep == 0) m_InitialFixedTimeStep = engine::Time::FixedDeltaTime();
  return m_InitialFixedTimeStep;
}

double VKR_TimeUtility::TimeScale() { return engine::Time::TimeScale(); }

void VKR_TimeUtility::SetTimeScale(double value) {
  const double initial = InitialFixedTimeStep();
  const double scale = ClampTimeScale(value);
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(initial * scale);
}

double VKR_TimeUtility::ClampTimeScale(double t) {
  if (t >= m_MinTimeScale && t <= m_MaxTimeScale) return t;
  const double clamped = std::clamp(t, m_MinTimeScale, m_MaxTimeScale);
  dflog::Warning("Time scale " + std::to_string(t) + " clamped to the supported range " +
                 std::to_string(m_MinTimeScale) + " to " + std::to_string(m_MaxTimeScale));
  return clamped;
}

double VKR_TimeUtility::AdjustedTimeScale() {
  return 1.0 / (TimeScale() * (0.02 / engine::Time::FixedDeltaTime()));
}

void VKR_TimeUtility::FadeTimeScale(double targetTimeScale, double fadeSpeed) {
  const double scale = TimeScale();
  if (scale == targetTimeScale) return;
  const double target = ClampTimeScale(targetTimeScale);
  // At 60 frames a second and speed 0.1, f is 0.1, so a fade from 1.0 to 0.5 first reaches 0.95.
  // The upper clamp stops a long frame from overshooting.
  const double f = std::clamp(engine::Time::DeltaTime() * 60.0 * fadeSpeed, 0.0, 1.0);
  SetTimeScale(scale + (target - scale) * f);
  // Steps that cover a fraction of the remaining distance never quite arrive, so the last 0.01 is
  // jumped.
  if (std::abs(TimeScale() - target) <= 0.01) SetTimeScale(target);
}

bool VKR_TimeUtility::Paused() { return m_Paused; }

void VKR_TimeUtility::SetPaused(bool paused) {
  InitialFixedTimeStep();
  if (paused && !m_Paused) {
    m_TimeScaleOnPause = TimeScale();
    // Goes straight to the engine because SetTimeScale would raise 0 to 0.1.
    engine::Time::SetTimeScale(0);
    m_Paused = true;
  } else if (!paused && m_Paused) {
    engine::Time::SetTimeScale(m_TimeScaleOnPause);
    m_TimeScaleOnPause = 1.0;
    m_Paused = false;
  }
}
