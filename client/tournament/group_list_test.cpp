// The lists' invariants: as many rows shown as entries, in order, bound before they
// show; rows reused by later fills; a ranged fill's end position; hidden rows redrawn
// by a refresh; a dropped list keeps its count and refuses its rows until the next fill.
#include "client/tournament/group_list.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"

namespace {

class NumberRow : public GroupListRow<int> {
 public:
  int binds = 0, refreshes = 0;
  bool activeAtBind = true;

 protected:
  void OnInitializeItem(const int&) override {
    ++binds;
    activeAtBind = Owner().ActiveSelf();
  }
  void OnRefreshItem(const int&) override { ++refreshes; }
};

class GroupListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container = loop.runtime.CreateObject("rows");
    list.Attach(container, [this](engine::GameObject* parent) {
      engine::GameObject* o = loop.runtime.CreateObject("row", parent);
      o->AddComponent<NumberRow>();
      ++made;
      return o;
    });
  }
  std::vector<int> Shown() {
    std::vector<int> out;
    for (engine::GameObject* o : container->Children())
      if (o->ActiveSelf()) out.push_back(o->GetComponent<NumberRow>()->ListItem());
    return out;
  }
  engine::FakeLoop loop;
  engine::GameObject* container = nullptr;
  GroupList<int, NumberRow> list;
  int made = 0;
};

TEST_F(GroupListTest, FillsShowTheEntriesInOrderAndReuseTheRows) {
  struct Step {
    std::vector<int> items;
    int made, count;
  };
  for (const Step& s : {Step{{1, 2, 3}, 3, 3}, Step{{4, 5, 6, 7, 8}, 5, 5}, Step{{9, 10}, 5, 2}, Step{{}, 5, 0}}) {
    list.Fill(s.items);
    EXPECT_EQ(made, s.made);
    EXPECT_EQ(list.Count(), s.count);
    EXPECT_EQ(Shown(), s.items);
    // A row that was hidden (every new one) is bound before it shows.
    for (int i = 0; i < list.Count(); ++i)
      if (list.At(i).binds == 1) {
        EXPECT_FALSE(list.At(i).activeAtBind) << "row " << i << " was bound after it showed";
      }
  }
  EXPECT_THROW(list.At(0), std::out_of_range);
  EXPECT_THROW(list.At(-1), std::out_of_range);
}

TEST_F(GroupListTest, ARangedFillEndsAtItsEndPositionAndLeavesEarlierRowsAlone) {
  list.Fill({0, 1, 2, 3, 4, 5});
  const std::vector<int> ten{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  list.Fill(ten, 2, 4);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 12, 13}));
  EXPECT_EQ(list.At(0).binds, 1);
  list.Fill(ten, 0, 50);  // clamped to the entries
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(Shown(), ten);
}

TEST_F(GroupListTest, ARefreshRedrawsHiddenRowsAndADropKeepsTheCount) {
  list.Fill({1, 2, 3, 4});
  list.Fill({1, 2});
  list.Refresh();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(list.At(i).refreshes, 1);
  int hiddenRefreshed = 0;
  for (engine::GameObject* o : container->Children())
    if (!o->ActiveSelf()) hiddenRefreshed += o->GetComponent<NumberRow>()->refreshes;
  EXPECT_EQ(hiddenRefreshed, 2);
  list.Clean();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(list.Count(), 2);
  list.Drop([this](engine::GameObject* o) { loop.runtime.DestroyImmediate(o); });
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.At(0), std::out_of_range);  // no rows until the next fill
  list.Fill({7});
  EXPECT_EQ(made, 5);
  EXPECT_EQ(Shown(), std::vector<int>{7});
}

}  // namespace
