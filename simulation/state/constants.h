#pragma once
// Fixed sizes of a match and the tags of the stadium's static colliders.

#include <cstddef>
#include <string_view>

struct Constants {
  static constexpr int PlayerCount = 2;
  static constexpr int PlayerDiscCount = 5;
  static constexpr int GoalRelocationZoneCount = 5;
  static constexpr size_t GoalRelocationRowCount = 4;  // row origins a zone can hold
  static constexpr size_t GameplayRecordCount = 8;     // finished modes a match can record
};

struct StaticCollisionTags {
  static constexpr std::string_view Wall = "Wall";
  static constexpr std::string_view GoalPost = "GoalPost";
  static constexpr std::string_view GoalNet = "GoalNet";
  static constexpr std::string_view Ground = "Ground";
};
