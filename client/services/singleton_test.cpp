/*
 * Checks how Singleton picks its instance: the live one, then one found in the scenes, then a new
 * object, and that Toolbox resolves a helper to one component on its own object. The instance
 * reference is static and outlives each test's FakeLoop, so the tests count on it reading as null
 * once its component is gone.
 */
#include "client/services/singleton.h"

#include <gtest/gtest.h>

#include "client/services/toolbox.h"
#include "platform/engine/test_support.h"

namespace {

class Service : public Singleton<Service> {
 public:
  int tag = 0;
};

class Helper : public engine::Component {};

TEST(SingletonTest, ReadingInstanceTwiceWithNoneInTheScenesCreatesOneObject) {
  engine::FakeLoop loop;
  Service* first = Service::Instance();
  Service* second = Service::Instance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(loop.runtime.FindObjectsOfType<Service>().size(), 1u);
}

TEST(SingletonTest, TheOneThatWokeLastIsTheInstance) {
  engine::FakeLoop loop;
  auto* a = loop.runtime.CreateObject("a")->AddComponent<Service>();
  auto* b = loop.runtime.CreateObject("b")->AddComponent<Service>();
  EXPECT_NE(a, b);
  // Awake overwrites the shared reference without looking at an earlier holder, so b takes over
  // while a stays alive.
  EXPECT_EQ(Service::Instance(), b);
}

TEST(SingletonTest, AnInstanceFoundInTheSceneIsUsedBeforeCreatingOne) {
  engine::FakeLoop loop;
  engine::GameObject* holder = loop.runtime.CreateObject("holder");
  Service* placed = nullptr;
  {
    engine::Runtime::BuildScope scope(loop.runtime);
    placed = holder->AddComponent<Service>();
  }
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(loop.runtime.FindObjectsOfType<Service>().size(), 1u);
}

TEST(SingletonTest, AfterItsObjectIsDestroyedTheNextReadGivesAnotherInstance) {
  engine::FakeLoop loop;
  Service* first = Service::Instance();
  // Marks the first instance. A new one could be allocated at the same address, so the tag falling
  // back to 0 tells them apart where a pointer comparison might not.
  first->tag = 1;
  loop.runtime.Destroy(&first->Owner());
  loop.Frame();
  Service* second = Service::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->tag, 0);
}

TEST(SingletonTest, ResolveComponentAddsOnceAndReturnsTheSameComponent) {
  engine::FakeLoop loop;
  Helper* a = Toolbox::ResolveComponent<Helper>();
  Helper* b = Toolbox::ResolveComponent<Helper>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(&a->Owner(), &Toolbox::Instance()->Owner());
  EXPECT_EQ(a->Owner().Name(), "Toolbox");
}

}  // namespace
