#include "simulation/rules/contact_rules.h"

namespace rules {
namespace {

// The collision flags: disc 1, ball 2, wall 4, goal post 8, goal net 16.
constexpr int32_t kDisc = 1;
constexpr int32_t kBall = 2;
constexpr int32_t kWall = 4;
constexpr int32_t kGoalPost = 8;
constexpr int32_t kGoalNet = 16;

}  // namespace

int32_t StaticCollisionFlag(std::string_view tag) {
  if (tag == "Wall") return kWall;
  if (tag == "GoalPost") return kGoalPost;
  if (tag == "GoalNet") return kGoalNet;
  return 0;
}

ContactEvent ContactEventFor(int32_t flags) {
  switch (flags) {
    case kDisc: return ContactEvent::DiscOnDisc;
    case kDisc | kBall: return ContactEvent::DiscOnBall;
    case kDisc | kWall: return ContactEvent::DiscOnWall;
    case kBall | kWall: return ContactEvent::BallOnWall;
    case kBall | kGoalPost: return ContactEvent::BallOnPost;
    default: return ContactEvent::None;  // ball on ball, disc on post, anything on the net
  }
}

}  // namespace rules
