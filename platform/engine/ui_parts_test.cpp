/*
 * Checks how nested canvas groups combine alpha and interactability down the parent chain, and how
 * an event behaves when a listener changes the listener list during an invoke.
 */
#include <gtest/gtest.h>

#include "platform/engine/canvas_group.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

TEST(CanvasGroupTest, NestedGroupsCombineUnlessAGroupIgnoresItsParents) {
  FakeLoop loop;
  GameObject* screen = loop.runtime.CreateObject("screen");
  auto* outer = screen->AddComponent<CanvasGroup>();
  GameObject* panel = loop.runtime.CreateObject("panel", screen);
  auto* inner = panel->AddComponent<CanvasGroup>();
  GameObject* label = loop.runtime.CreateObject("label", panel);
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  // The label has no group of its own; its two ancestors' alphas multiply, 0.5 * 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*label), 0.25f);
  outer->interactable = false;
  EXPECT_FALSE(CanvasGroup::InteractableAt(*label));
  inner->ignoreParentGroups = true;
  EXPECT_TRUE(CanvasGroup::InteractableAt(*label));
  EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.5f);
}

TEST(EventTest, AListenerRemovedDuringAnInvokeIsNotCalled) {
  Event<int> event;
  std::vector<int> seen;
  // Captured by reference, since the id is only known after the first listener is added.
  ListenerId second = 0;
  event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(second);
    event.AddListener([&](int w) { seen.push_back(100 + w); });
  });
  second = event.AddListener([&](int v) { seen.push_back(-v); });
  event.Invoke(1);
  // The removed listener would have added -1, the one added mid-invoke 101.
  EXPECT_EQ(seen, std::vector<int>{1});
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_EQ(seen, std::vector<int>{1});
}

}  // namespace
}  // namespace engine
