#pragma once
// The curve shot: after a curve-shot disc strikes the ball close to a wall, a
// sideways force bends the ball's path for the rest of the shot. Enabled only
// while a human player's shot runs, so the bot's shots never curve.

#include "platform/sim/physics/reports.h"
#include "platform/sim/system.h"
#include "simulation/rules/effector_binding.h"
#include "simulation/rules/physics_signals.h"
#include "simulation/state/components.h"

class CurveShotConfig;
class CurveShotConfigBallWall;

// One filtered entity: its handle, its effector and its physics body.
struct CurveShotFilter {
  EntityRef Entity;
  CurveShotEffector* Effector = nullptr;
  sim::physics::BodyId Body;
};

// The settings' operations. The base kind validates everything, switches the
// effect on when the system is enabled and clears it when it is disabled; only
// the ball-wall kind reacts to contacts and applies a force.
namespace curveshot {
bool ValidateEntity(const CurveShotConfig& config, Frame& f, const CurveShotFilter& filter);
void OnCollisionEnter(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter,
                      const sim::physics::ContactReport& info);
void ApplyEffect(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter);
void OnSystemEnabled(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter);
void OnSystemDisabled(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter);

// Whether a "Boarder" wall is within the activation distance of the entity's edge.
bool IsWithinActivationDistance(const CurveShotConfigBallWall& config, Frame& f, EntityRef entity);
// The signed impact angle in degrees between the disc's velocity and the contact normal.
Fixed SignedImpactAngle(FixedVector2 velocity, FixedVector2 normal);
// The strength a disc moving at `velocity` gives along the contact `normal`.
Fixed ForceMultiplierFor(const CurveShotConfigBallWall& config, FixedVector2 velocity, FixedVector2 normal);
// |m| faded by one step: the Hermite blend from |m| to 0 at s, keeping m's sign.
Fixed Fade(Fixed m, Fixed s);
}  // namespace curveshot

class CurveShotSystem final : public sim::SystemMainThreadFilter<CurveShotEffector>, public ISignalOnCollisionEnter2D {
 public:
  CurveShotSystem() : SystemMainThreadFilter(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void Update(Frame& f, EntityRef e, CurveShotEffector* effector) override;
  void OnCollisionEnter2D(Frame& f, const sim::physics::ContactReport& contact) override;

 private:
  rules::EffectorBinding<CurveShotConfig> bound_;
};
