/*
 * Checks that names and ids convert both ways over the full range of each enum, and that near
 * misses find nothing.
 */
#include "client/services/ui_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenIds, EveryIdIsFoundByItsNameAndNoOtherNameFindsOne) {
  // Starts at -1 so that None makes the round trip too.
  for (int i = -1; i <= static_cast<int>(kLastPageId); ++i) {
    const auto id = static_cast<Page_ID>(i);
    EXPECT_EQ(PageIdNamed(NameOf(id)), id) << NameOf(id);
  }
  for (int i = -1; i <= static_cast<int>(kLastWidgetId); ++i) {
    const auto id = static_cast<Widget_ID>(i);
    EXPECT_EQ(WidgetIdNamed(NameOf(id)), id) << NameOf(id);
  }
  // Wrong case, digits, a trailing space, an added or a missing ending: each must fail in both
  // tables.
  for (const char* name : {"", "leaguelobby", "31", "LeagueLobby ", "VideoCalls", "Tournament"}) {
    EXPECT_EQ(PageIdNamed(name), std::nullopt) << name;
    EXPECT_EQ(WidgetIdNamed(name), std::nullopt) << name;
  }
  EXPECT_EQ(NameOf(static_cast<Page_ID>(static_cast<int>(kLastPageId) + 1)), "33");
}

}  // namespace
