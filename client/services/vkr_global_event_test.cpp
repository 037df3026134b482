/*
 * Pins down the event hub's behaviour through its public templates: call order, callback equality,
 * null checks, the binding of a name to one signature, and what ends a send early. Handlers on the
 * fixture's two listeners record their calls as text, while lambdas serve where a test needs a
 * result, an exception or a change to the list. The hub's table is process-wide, so the fixture
 * clears it around every test.
 */
#include "client/services/vkr_global_event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

namespace {

// Each handler writes its own prefix before the value, so comparing one vector checks which
// handler ran, with what and in what order.
class Listener {
 public:
  std::vector<std::string> seen;
  void OnInt(int v) { seen.push_back("int " + std::to_string(v)); }
  void OnOther(int v) { seen.push_back("other " + std::to_string(v)); }
  void OnNothing() { seen.push_back("nothing"); }
  void OnText(const char* s) { seen.push_back(std::string("text ") + s); }
  void OnView(std::string_view s) { seen.push_back("view " + std::string(s)); }
  void OnString(std::string s) { seen.push_back("string " + s); }
};

class EventHubTest : public ::testing::Test {
 protected:
  // Without this, a name would keep the signature and the listeners of an earlier test, whose
  // object pointers refer to a destroyed fixture.
  void SetUp() override { VKR_GlobalEventInternal::Reset(); }
  void TearDown() override { VKR_GlobalEventInternal::Reset(); }
  Listener a, b;
};

TEST_F(EventHubTest, ListenersAreCalledInRegistrationOrderAndAFreshCallbackUnregisters) {
  VKR_GlobalEvent<int>::Register("pm_tab", {&a, &Listener::OnInt});
  VKR_GlobalEvent<int>::Register("pm_tab", {&b, &Listener::OnInt});
  VKR_GlobalEvent<int>::Send("pm_tab", 1);
  // Built anew from the same object and method, so it equals the first registration. Only a's
  // entry goes, and -1 then reaches b alone.
  VKR_GlobalEvent<int>::Unregister("pm_tab", VKR_GlobalCallback<int>(&a, &Listener::OnInt));
  VKR_GlobalEvent<int>::Send("pm_tab", -1);
  EXPECT_EQ(a.seen, std::vector<std::string>{"int 1"});
  EXPECT_EQ(b.seen, (std::vector<std::string>{"int 1", "int -1"}));
}

TEST_F(EventHubTest, EqualityIsByFunctionAndObject) {
  VKR_GlobalEvent<int>::Register("Mention", {&a, &Listener::OnInt});
  // Same object, other function; other object, same function: neither is the registered one.
  VKR_GlobalEvent<int>::Unregister("Mention", {&a, &Listener::OnOther});
  VKR_GlobalEvent<int>::Unregister("Mention", {&b, &Listener::OnInt});
  // A lambda's key comes from a counter, so this one matches no entry. Unregister throws for an
  // unknown name but not for an unknown callback: it walks the list and leaves it as it was.
  auto lambda = VKR_GlobalCallback<int>::Lambda([](int) {});
  VKR_GlobalEvent<int>::Unregister("Mention", lambda);
  VKR_GlobalEvent<int>::Send("Mention", 1);
  EXPECT_EQ(a.seen, std::vector<std::string>{"int 1"});
}

TEST_F(EventHubTest, ADuplicateRegistrationIsCalledTwiceAndOneUnregisterRemovesOne) {
  const VKR_GlobalCallback<int> cb(&a, &Listener::OnInt);
  VKR_GlobalEvent<int>::Register("pm_tab", cb);
  VKR_GlobalEvent<int>::Register("pm_tab", cb);
  VKR_GlobalEvent<int>::Send("pm_tab", 1);
  // Erases the first equal entry and stops there, so 1 was delivered twice and 2 arrives once.
  VKR_GlobalEvent<int>::Unregister("pm_tab", cb);
  VKR_GlobalEvent<int>::Send("pm_tab", 2);
  EXPECT_EQ(a.seen, (std::vector<std::string>{"int 1", "int 1", "int 2"}));
}

TEST_F(EventHubTest, UnknownNamesInBothModes) {
  EXPECT_NO_THROW(VKR_GlobalEvent<>::Send("Global"));
  EXPECT_NO_THROW(VKR_GlobalEvent<int>::Send("nobody", 1, DONT_REQUIRE_LISTENER));
  try {
    VKR_GlobalEvent<int>::Send("nobody", 1, REQUIRE_LISTENER);
    FAIL() << "expected SendException";
  } catch (const VKR_GlobalEventInternal::SendException& e) {
    EXPECT_STREQ(e.what(), "Attempting to Send the event nobody but VKR_GlobalEvent has not registered this event.");
  }
  try {
    VKR_GlobalEvent<int>::Unregister("nobody", {&a, &Listener::OnInt});
    FAIL() << "expected UnregisterException";
  } catch (const VKR_GlobalEventInternal::UnregisterException& e) {
    EXPECT_STREQ(e.what(),
                 "Attempting to Unregister the event nobody but VKR_GlobalEvent has not registered this event.");
  }
  // With no list under the name and no listener required, the send returns a value-initialised
  // result, which is 0 for int.
  EXPECT_EQ((VKR_GlobalEventReturn<int, int>::Send("nobody-r", 3)), 0);
}

TEST_F(EventHubTest, AnEmptiedListIsNoErrorEvenWhenAListenerIsRequired) {
  VKR_GlobalEvent<int>::Register("pm_tab", {&a, &Listener::OnInt});
  VKR_GlobalEvent<int>::Unregister("pm_tab", {&a, &Listener::OnInt});
  // Removing the last listener leaves an empty list in the table. REQUIRE_LISTENER tests whether
  // the name is known, not whether anyone is listening, so neither this send nor the second
  // Unregister throws.
  EXPECT_NO_THROW(VKR_GlobalEvent<int>::Send("pm_tab", 1, REQUIRE_LISTENER));
  EXPECT_NO_THROW(VKR_GlobalEvent<int>::Unregister("pm_tab", {&a, &Listener::OnInt}));
}

TEST_F(EventHubTest, ANameKeepsTheSignatureItWasFirstRegisteredWith) {
  VKR_GlobalEvent<int>::Register("pm_tab", {&a, &Listener::OnInt});
  EXPECT_THROW(VKR_GlobalEvent<const char*>::Send("pm_tab", "x"), TypeMismatchException);
  EXPECT_THROW(VKR_GlobalEvent<>::Send("pm_tab"), TypeMismatchException);
  // Return events live in the same table as void ones. This callback takes nothing and returns
  // int, so its type differs from the bound one and the lookup throws before anything is added.
  EXPECT_THROW((VKR_GlobalEventReturn<int>::Register("pm_tab", VKR_GlobalCallbackReturn<int>::Lambda([] { return 1; }))),
               TypeMismatchException);
  EXPECT_THROW(VKR_GlobalEvent<>::Register("pm_tab", {&a, &Listener::OnNothing}), TypeMismatchException);
  VKR_GlobalEvent<int>::Send("pm_tab", 5);  // the table is unchanged
  EXPECT_EQ(a.seen, std::vector<std::string>{"int 5"});
}

TEST_F(EventHubTest, MissingArgumentsAreNamed) {
  struct Case {
    const char* expected;
    std::function<void()> call;
  };
  // Name and arguments are checked before the lookup, so these sends need no registered name.
  // Arguments count from 1 after the name: in "pair" the 0 passes as arg1 and the null pointer is
  // arg2. In "r3" the final bool is the result type, which leaves the null as arg3.
  const Case cases[] = {
      {"name", [&] { VKR_GlobalEvent<int>::Register("", {&a, &Listener::OnInt}); }},
      {"callback", [] { VKR_GlobalEvent<int>::Register("pm_tab", nullptr); }},
      {"name", [] { VKR_GlobalEvent<int>::Send("", 1); }},
      {"callback", [] { VKR_GlobalEvent<int>::Unregister("pm_tab", nullptr); }},
      {"arg1", [] { VKR_GlobalEvent<const char*>::Send("PM", nullptr); }},
      {"arg2", [] { VKR_GlobalEvent<int, std::shared_ptr<int>>::Send("pair", 0, nullptr); }},
      {"arg3", [] { VKR_GlobalEventReturn<int, int, const char*, bool>::Send("r3", 1, 2, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      c.call();
      ADD_FAILURE() << "expected a missing-argument error";
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.expected);
    }
  }
  VKR_GlobalEvent<int>::Register("zero", {&a, &Listener::OnInt});
  EXPECT_NO_THROW(VKR_GlobalEvent<int>::Send("zero", 0));  // value types are not checked
}

TEST_F(EventHubTest, TextArgumentsAreNeverTakenForNull) {
  VKR_GlobalEvent<std::string_view>::Register("chat_text", {&a, &Listener::OnView});
  VKR_GlobalEvent<std::string>::Register("chat_name", {&a, &Listener::OnString});
  VKR_GlobalEvent<std::string_view>::Send("chat_text", "hello");
  // A default string_view holds a null data pointer but still arrives as empty text, because types
  // constructible from const char* are exempt from the null check.
  VKR_GlobalEvent<std::string_view>::Send("chat_text", std::string_view());
  VKR_GlobalEvent<std::string>::Send("chat_name", "");
  EXPECT_EQ(a.seen, (std::vector<std::string>{"view hello", "view ", "string "}));
}

TEST_F(EventHubTest, AReturnSendGivesTheLastListenersValue) {
  for (int v : {1, 2, 3})
    VKR_GlobalEventReturn<int>::Register("count", VKR_GlobalCallbackReturn<int>::Lambda([v] { return v; }));
  // Each listener's value overwrites the one before, so 1, 2 and 3 give 3; results are not
  // combined.
  EXPECT_EQ(VKR_GlobalEventReturn<int>::Send("count"), 3);
  // Four ints in the type list mean three arguments and, last, the result.
  VKR_GlobalEventReturn<int, int, int, int>::Register(
      "sum", VKR_GlobalCallbackReturn<int, int, int, int>::Lambda([](int x, int y, int z) { return x + y + z; }));
  EXPECT_EQ((VKR_GlobalEventReturn<int, int, int, int>::Send("sum", 1, 2, 3)), 6);
}

TEST_F(EventHubTest, AListenerThatChangesTheListBeingSentStopsTheSend) {
  struct Case {
    const char* name;
    bool changes;
  };
  for (const auto& c : {Case{"unregisters itself", true}, Case{"registers another", true},
                        Case{"unregisters one not in the list", false}}) {
    SCOPED_TRACE(c.name);
    // The listeners below capture this pass's locals by reference, so they must be gone before the
    // next case sends "n".
    VKR_GlobalEventInternal::Reset();
    std::vector<int> calls;
    VKR_GlobalCallback<int> self;
    // self is captured by reference because it gets its identity only once this assignment is
    // done. A copy would still be the null callback, which Unregister rejects.
    self = VKR_GlobalCallback<int>::Lambda([&, c](int) {
      calls.push_back(1);
      if (std::string(c.name) == "unregisters itself") VKR_GlobalEvent<int>::Unregister("n", self);
      else if (std::string(c.name) == "registers another")
        VKR_GlobalEvent<int>::Register("n", VKR_GlobalCallback<int>::Lambda([](int) {}));
      else VKR_GlobalEvent<int>::Unregister("n", VKR_GlobalCallback<int>::Lambda([](int) {}));
    });
    VKR_GlobalEvent<int>::Register("n", self);
    VKR_GlobalEvent<int>::Register("n", VKR_GlobalCallback<int>::Lambda([&](int) { calls.push_back(2); }));
    if (c.changes) {
      // The version is compared after each listener returns. The first one therefore finishes, its
      // change stays in the list, and the second is not called.
      EXPECT_THROW(VKR_GlobalEvent<int>::Send("n", 0), CollectionModifiedException);
      EXPECT_EQ(calls, std::vector<int>{1});
    } else {
      // An Unregister that finds no match does not bump the version, so the send runs on to the
      // second listener.
      EXPECT_NO_THROW(VKR_GlobalEvent<int>::Send("n", 0));
      EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    }
  }
}

TEST_F(EventHubTest, AListenerMayChangeOtherNamesAndSendNestedEvents) {
  VKR_GlobalEvent<int>::Register("inner", {&b, &Listener::OnInt});
  // The version belongs to one list, not to the table, so adding "other" in mid-send does not
  // disturb "outer". Sending 1 gives b the nested 2 first and then a its 1; "other" is never sent,
  // so a sees nothing more.
  VKR_GlobalEvent<int>::Register("outer", VKR_GlobalCallback<int>::Lambda([this](int v) {
    VKR_GlobalEvent<int>::Register("other", {&a, &Listener::OnInt});
    VKR_GlobalEvent<int>::Send("inner", v + 1);
  }));
  VKR_GlobalEvent<int>::Register("outer", {&a, &Listener::OnInt});
  VKR_GlobalEvent<int>::Send("outer", 1);
  EXPECT_EQ(b.seen, std::vector<std::string>{"int 2"});
  EXPECT_EQ(a.seen, std::vector<std::string>{"int 1"});
}

TEST_F(EventHubTest, AFailingListenerEndsTheSend) {
  VKR_GlobalEvent<>::Register("ClearChat", VKR_GlobalCallback<>::Lambda([] { throw std::runtime_error("fail"); }));
  VKR_GlobalEvent<>::Register("ClearChat", {&a, &Listener::OnNothing});
  // Dispatch catches nothing: the first listener's exception leaves Send unchanged, and the second
  // listener is skipped.
  EXPECT_THROW(VKR_GlobalEvent<>::Send("ClearChat"), std::runtime_error);
  EXPECT_TRUE(a.seen.empty());
}

TEST_F(EventHubTest, OnlyTheSendWithoutArgumentsLogsTheName) {
  dflog::Capture capture;
  // Nobody listens to this name, yet it is logged, because the log line comes before the lookup.
  VKR_GlobalEvent<>::Send("Global");
  VKR_GlobalEvent<int>::Send("pm_tab", 1);
  EXPECT_TRUE(capture.Contains(dflog::Level::Info, "name: Global"));
  EXPECT_FALSE(capture.Contains("pm_tab"));
}

}  // namespace
