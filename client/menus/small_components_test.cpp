// The small components screens are built from: the option selector, the toggle
// grouper, the item labels' broadcast, the avatar's anchor switch, the child-count
// wait and the disc-selection relay.

#include <gtest/gtest.h>

#include "client/match_play/selected_disk_event.h"
#include "client/widgets/auto_toggle_grouper.h"
#include "client/widgets/avatar_position.h"
#include "client/widgets/selector_field.h"
#include "client/widgets/user_item.h"
#include "client/widgets/waiting_for_child_count.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/toggle.h"
#include "tests/menu_support/menu_test_support.h"

namespace {

// Runs each component on its own, without opening a full screen; notices collects the indexes that
// the selector reports to its listeners.
class SmallComponents : public MenuTest {
 protected:
  // Builds a canvas holding one selector named "Mode" and returns it with a listener attached. The
  // runtime owns the object, so the reference ends with the canvas. A test that calls this again
  // first destroys the old canvas, or the lookup by name would have two to choose from. A current
  // of -1 means that nothing is selected.
  SelectorField& Selector(std::vector<std::string> options, int current, bool wrap) {
    engine::ui::Json screen = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children", {{{"template", "Selector"}, {"name", "Mode"},
                       {"components", json::array()}}}}};
    engine::ui::BuildLayout(screen, nullptr, loop.runtime, "selector");
    auto* s = driver.FindAny("Mode")->GetComponent<SelectorField>();
    // Configured before the listener is attached, so whatever Configure itself reports does not
    // land in notices.
    s->Configure(std::move(options), current, wrap);
    s->AddSelectionChangedListener([this](int i) { notices.push_back(i); });
    driver.Frames();
    return *s;
  }
  using json = engine::ui::Json;
  std::vector<int> notices;
};

TEST_F(SmallComponents, SelectorStepsThroughOptionsWrappingOrStopping) {
  struct Case {
    bool wrap;
    int from;
    bool next;
    int to;
    bool notice;
  };
  // The columns are wrap, starting index, forward or back, expected index, and whether listeners
  // are told. With three options, a step back from 0 lands on 2 when wrapping; without wrapping it
  // stays at 0 and nobody is told.
  const Case cases[] = {
      {true, 0, false, 2, true}, {false, 0, false, 0, false}, {true, 2, true, 0, true},
      {false, 2, true, 2, false}, {false, 1, true, 2, true},
  };
  for (const Case& c : cases) {
    SelectorField& s = Selector({"a", "b", "c"}, c.from, c.wrap);
    notices.clear();
    // A press may fail only where the selector has no neighbour on that side. For {false, 0,
    // false} HasPrevious is false, so a refused press is accepted; a refused press with a
    // neighbour present fails the test.
    ASSERT_TRUE(driver.Press(c.next ? ">" : "<") || !(c.next ? s.HasNext() : s.HasPrevious()));
    EXPECT_EQ(s.Current(), c.to);
    EXPECT_EQ(!notices.empty(), c.notice);
    driver.Frames();  // the text follows once the frame's updates are done
    // The index is turned into its option's text: 2 becomes 'a' + 2, which is "c".
    EXPECT_EQ(driver.Read("Current"), std::string(1, static_cast<char>('a' + c.to)));
    // Removed at once rather than at the end of the frame, because the next case builds its canvas
    // straight away under the same names.
    loop.runtime.DestroyImmediate(&driver.Get("Canvas"));
  }
}

TEST_F(SmallComponents, SelectorClampsWhenItsOptionsChange) {
  // Starts on the last of six options, so cutting the list to three must move the index from 5 to
  // 2 and report that once.
  SelectorField& s = Selector({"a", "b", "c", "d", "e", "f"}, 5, false);
  notices.clear();
  s.SetOptions({"x", "y", "z"});
  EXPECT_EQ(s.Current(), 2);
  EXPECT_EQ(notices, std::vector<int>{2});
  s.ClearOptions();
  EXPECT_EQ(s.Current(), -1);
  s.SetCurrent(1);
  EXPECT_EQ(s.Current(), -1) << "no options: nothing to select";
  // An inactive selector moves but tells nobody.
  s.SetOptions({"a", "b"});
  // Emptied again because refilling the options may have reported a selection; what counts is the
  // call made while inactive.
  notices.clear();
  s.Owner().SetActive(false);
  s.SetCurrent(1);
  EXPECT_EQ(s.Current(), 1);
  EXPECT_TRUE(notices.empty());
}

TEST_F(SmallComponents, SelectorShowsNothingUntilAnIndexIsSet) {
  SelectorField& s = Selector({"a", "b"}, -1, false);
  EXPECT_EQ(driver.Read("Current"), "");
  s.SetCurrent(1);
  driver.Frames();
  EXPECT_EQ(driver.Read("Current"), "b");
  // Index 1 is the last of two options and the selector does not wrap, so there is nothing further
  // to step to.
  EXPECT_FALSE(driver.Get(">").GetComponent<engine::ui::Button>()->Interactable());
}

// Records each balance it is given. An item that is not a wallet is recorded as -1, so one
// delivered to the wrong label shows up in the list instead of being lost.
class Label : public UserItem {
 public:
  std::vector<float> shown;
 protected:
  void UpdateLocalItem(const std::any& item) override {
    const auto* wallet = std::any_cast<Callback::Wallet>(&item);
    shown.push_back(wallet ? wallet->balance : -1);
  }
};

TEST_F(SmallComponents, AnItemReachesEveryLabelOfItsType) {
  auto make = [&](Callback::ItemType type) {
    auto* label = loop.runtime.CreateObject("label")->AddComponent<Label>();
    label->_itemType = type;
    return label;
  };
  Label* wallet1 = make(Callback::ItemType::Wallet);
  Label* wallet2 = make(Callback::ItemType::Wallet);
  Label* ticket = make(Callback::ItemType::Ticket);
  driver.Frames();
  Callback::Wallet w;
  w.balance = 42.5f;
  UserItem::UpdateItem(w);
  EXPECT_EQ(wallet1->shown, std::vector<float>{42.5f});
  EXPECT_EQ(wallet2->shown, std::vector<float>{42.5f});
  EXPECT_TRUE(ticket->shown.empty());
  // Destroy takes effect later, hence the frame before the second broadcast. From here wallet1
  // must not be read; the check is that the remaining label still gets its second item.
  loop.runtime.Destroy(&wallet1->Owner());
  driver.Frames();
  UserItem::UpdateItem(w);
  EXPECT_EQ(wallet2->shown.size(), 2u);
}

TEST_F(SmallComponents, GrouperMovesAGroupedToggleToTheNearestGroup) {
  engine::GameObject* outer = loop.runtime.CreateObject("outer");
  auto* outerGroup = outer->AddComponent<engine::ui::ToggleGroup>();
  engine::GameObject* inner = loop.runtime.CreateObject("inner", outer);
  auto* innerGroup = inner->AddComponent<engine::ui::ToggleGroup>();
  auto* grouped = loop.runtime.CreateObject("grouped", inner)->AddComponent<engine::ui::Toggle>();
  // The toggle lies under inner but is assigned to the outer group, so the grouper has something
  // to correct. The loose toggle has the same parent and no group, which shows that the grouper
  // replaces a group but does not hand one out.
  grouped->SetGroup(outerGroup);
  grouped->Owner().AddComponent<AutoToggleGrouper>();
  auto* loose = loop.runtime.CreateObject("loose", inner)->AddComponent<engine::ui::Toggle>();
  loose->Owner().AddComponent<AutoToggleGrouper>();
  driver.Frames(2);
  EXPECT_EQ(grouped->Group(), innerGroup);
  EXPECT_EQ(loose->Group(), nullptr) << "a toggle without a group keeps none";
  EXPECT_EQ(grouped->Owner().GetComponent<AutoToggleGrouper>(), nullptr) << "it removes itself";
}

TEST_F(SmallComponents, AvatarSitsMiddleRightOrLeftOfTheBottomEdge) {
  auto* avatar = loop.runtime.CreateObject("avatar")->AddComponent<AvatarPosition>();
  auto* rt = avatar->Owner().AddComponent<engine::ui::RectTransform>();
  // The entry for -1 comes last on purpose: the check after the loop expects x = 0 to be left
  // standing when 2 is passed.
  const std::pair<int, float> table[] = {{0, 0.5f}, {1, 1}, {-1, 0}};
  for (auto [pos, x] : table) {
    avatar->SetPos(pos);
    EXPECT_EQ(rt->geometry.anchorMin, (engine::ui::Vec2{x, 1})) << pos;
    EXPECT_EQ(rt->geometry.pivot, (engine::ui::Vec2{x, 1})) << pos;
  }
  avatar->SetPos(2);
  EXPECT_EQ(rt->geometry.anchorMax, (engine::ui::Vec2{0, 1})) << "2 leaves it where it was";
}

// Waiting has to be awaited inside a routine, so this component runs one and sets done once it
// resumes. The wait is taken by reference and must live until then.
class Waiter : public engine::Component {
 public:
  bool done = false;
  engine::Routine Run(WaitingForChildCount& w) {
    co_await w.Wait();
    done = true;
  }
};

TEST_F(SmallComponents, ChildCountWaitEndsAfterASecondChildAndTheDelay) {
  engine::GameObject* list = loop.runtime.CreateObject("list");
  auto* wait = loop.runtime.CreateObject("finder")->AddComponent<WaitingForChildCount>();
  wait->_parent = list;
  auto* waiter = wait->Owner().AddComponent<Waiter>();
  driver.Frames();
  waiter->StartRoutine(waiter->Run(*wait));
  loop.runtime.CreateObject("row1", list);
  // A whole second with a single row shows that time alone does not end the wait.
  driver.Seconds(1);
  EXPECT_FALSE(waiter->done);
  loop.runtime.CreateObject("row2", list);
  // The two steps bracket the delay: 0.3 seconds after the second row the wait still holds, and at
  // 0.7 it must be over.
  driver.Seconds(0.3);
  EXPECT_FALSE(waiter->done) << "half a second after the second row";
  driver.Seconds(0.4);
  EXPECT_TRUE(waiter->done);
}

TEST_F(SmallComponents, DiscSelectionPhasesBecomeScreenEvents) {
  auto* relay = loop.runtime.CreateObject("relay")->AddComponent<SelectedDiskEvent>();
  engine::GameObject* disc = loop.runtime.CreateObject("disc3");
  std::vector<std::string> events;
  relay->onSelected.AddListener([&] { events.push_back("selected"); });
  relay->onReleased.AddListener([&] { events.push_back("released"); });
  relay->OnMatchPhase(true, MatchPhase::DiscPrime, 1, 3, disc);
  EXPECT_EQ(relay->selectedTarget.Get(), disc);
  EXPECT_EQ(relay->discIndex, 3);
  relay->OnMatchPhase(false, MatchPhase::DiscPrime, 1, 3, disc);
  relay->OnMatchPhase(true, MatchPhase::DiscLaunch, 1, 3, disc);
  // Launching the disc drops the target and sets the player back to 0, so nothing keeps pointing
  // at a disc that has left the hand.
  EXPECT_EQ(relay->selectedTarget.Get(), nullptr);
  EXPECT_EQ(relay->player, 0);
  relay->OnMatchPhase(true, MatchPhase::TurnEnd, 1, 3, disc);
  relay->SetEnableEvent(false);
  relay->OnMatchPhase(true, MatchPhase::DiscPrime, 1, 3, disc);
  // The list ends with "released", so the DiscPrime sent after SetEnableEvent(false) added no
  // further "selected".
  EXPECT_EQ(events, (std::vector<std::string>{"selected", "released", "released"}));
}

}  // namespace
