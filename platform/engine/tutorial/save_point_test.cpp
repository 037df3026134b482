// Tutorial graphs as data and the save point that runs them: malformed graphs are
// refused with the reason, steps call the bound operations and say their texts,
// event nodes wait for their events, delays run on game time, and the step reached
// is kept for the next run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/tutorial/save_point.h"

namespace engine::tutorial {
namespace {

// The graph most of the tests below run. "hello" and "pause" are saved but "wait" and "ask" are
// not, so a restart at "ask" resumes at "pause" and waits out its delay again. The event "skip"
// leads from "wait" straight to the end.
constexpr const char* kTour = R"({"name": "tour", "start": "hello", "nodes": [
  {"id": "hello", "save": true, "text": "Hi!", "calls": [["Show", 1], ["Show", "two"]], "next": "wait"},
  {"id": "wait", "type": "event", "on": {"next": "pause", "skip": "bye"}},
  {"id": "pause", "save": true, "text": "Wait a bit", "delay": 1, "next": "ask"},
  {"id": "ask", "type": "event", "on": {"next": "bye"}},
  {"id": "bye", "type": "end"}]})";

// The reasons are looked for as parts of the messages, so a change of wording in the parser has to
// be made in this table too. The valid graph at the end shows that the parser does not simply
// refuse everything.
TEST(TutorialGraph, RefusesMalformedGraphsWithTheReason) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"[]", "not a JSON object"},
      {R"({"nodes": []})", "no nodes"},
      {R"({"nodes": [{"type": "step", "next": "a"}]})", "no id"},
      {R"({"nodes": [{"id": "a", "type": "dance"}]})", "unknown type"},
      {R"({"nodes": [{"id": "a", "next": "b"}]})", "next node 'b' does not exist"},
      {R"({"nodes": [{"id": "a"}]})", "a step needs a next node"},
      {R"({"nodes": [{"id": "a", "type": "event", "on": {}}]})", "at least one event"},
      {R"({"nodes": [{"id": "a", "type": "event", "on": {"next": "z"}}]})", "leads to 'z'"},
      {R"({"nodes": [{"id": "a", "type": "end"}, {"id": "a", "type": "end"}]})", "there twice"},
      {R"({"start": "q", "nodes": [{"id": "a", "type": "end"}]})", "start node 'q'"},
      {R"({"nodes": [{"id": "a", "calls": [[1]], "next": "a"}]})", "a call is not"},
      {R"({"nodes": [{"id": "a", "delay": -1, "next": "a"}]})", "delay"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TutorialGraph::Parse(c.text, &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  auto graph = TutorialGraph::Parse(kTour, &error);
  ASSERT_NE(graph, nullptr) << error;
  // "hello" calls Show twice, yet the name is listed once.
  EXPECT_EQ(graph->CallNames(), std::vector<std::string>{"Show"});
}

// The message matters as much as the null: a missing file would also give null, but with "cannot
// read". This one shows that the name was refused before a file was opened.
TEST(TutorialGraph, LoadsOnlyPlainNamesFromTheTutorialFolder) {
  for (const char* name : {"", "../ui/MainMenu", "a/b", ".hidden"}) {
    std::string error;
    EXPECT_EQ(TutorialGraph::Load(name, &error), nullptr) << name;
    EXPECT_NE(error.find("not a graph name"), std::string::npos) << error;
  }
}

// Runs a save point on a fake clock with a memory-only default store, installed anew for each test
// so that a step stored by one does not decide where the next one starts.
class SavePointRun : public testing::Test {
 protected:
  void SetUp() override {
    StoredSettings::InstallDefault(std::make_unique<StoredSettings>());
    Start();
  }
  void TearDown() override { StoredSettings::InstallDefault(nullptr); }

  // Stands in for a restart: the old object goes and a new one gets the same graph, while the
  // default store, and so the saved step, stays. The texts said are cleared but the recorded calls
  // are not. Earlier values of point are dead after this.
  void Start() {
    if (object) loop.runtime.DestroyImmediate(object);
    said.clear();
    object = loop.runtime.CreateObject("Tour");
    point = object->AddComponent<SavePoint>();
    std::string error;
    point->SetGraph(TutorialGraph::Parse(kTour, &error));
    point->Bind("Show", [this](const nlohmann::json& args) {
      calls.push_back(args.dump());
      return std::string();
    });
    point->onDialogue.AddListener([this](const std::string& text) { said.push_back(text); });
  }
  std::string At() const { return point->Current() ? point->Current()->id : ""; }

  FakeLoop loop;
  GameObject* object = nullptr;
  SavePoint* point = nullptr;
  std::vector<std::string> calls, said;
};

TEST_F(SavePointRun, StepsCallAndSpeakThenEventNodesWaitForTheirEvent) {
  point->TriggerEvent("next");  // before it runs: nothing to wait for it
  EXPECT_EQ(At(), "");
  point->Reactivate();
  EXPECT_EQ(said, std::vector<std::string>{"Hi!"});
  // The operation gets the arguments without the name: ["Show", 1] arrives as [1].
  EXPECT_EQ(calls, (std::vector<std::string>{"[1]", R"(["two"])"}));
  EXPECT_EQ(At(), "wait");
  point->TriggerEvent("finish");  // not waited for here: dropped
  EXPECT_EQ(At(), "wait");
  point->TriggerEvent("next");
  EXPECT_EQ(At(), "pause");
  // Were this event kept, "ask" would take it after the delay and the graph would be at "bye" in
  // the check below.
  point->TriggerEvent("next");  // while the step waits out its delay: not for it
  // Nine frames make 0.9 seconds and the two after them 1.1, one on either side of the delay of 1.
  // Stopping at ten would leave the result to the rounding of 0.1.
  loop.Frames(9, 0.1);
  EXPECT_EQ(At(), "pause");
  loop.Frames(2, 0.1);
  EXPECT_EQ(At(), "ask") << "the delay is a second of game time";
  point->TriggerEvent("next");
  EXPECT_TRUE(point->Finished());
}

// "hello" calls Show twice, so "skip" is queued twice. The first one takes "wait" to "bye"; the
// second finds an end node and is dropped.
TEST_F(SavePointRun, AnEventRaisedByAStepsCallIsHandledOnceTheStepIsDone) {
  point->Bind("Show", [this](const nlohmann::json&) {
    point->TriggerEvent("skip");
    return std::string();
  });
  point->Reactivate();
  EXPECT_TRUE(point->Finished()) << "the step reached its event node, which then took \"skip\"";
}

TEST_F(SavePointRun, ResumesAtTheLastSavedStepAndAFinishedGraphStaysFinished) {
  point->Reactivate();
  point->TriggerEvent("next");
  // "pause" has replaced the "hello" stored on entering the first step.
  EXPECT_EQ(StoredSettings::Default().GetString("tutorial_graph.tour"), "pause");
  Start();  // a new scene or a new start
  point->Reactivate();
  EXPECT_EQ(said.back(), "Wait a bit");
  EXPECT_EQ(At(), "pause");
  // Eleven frames get past the delay of "pause", so the event that follows meets "ask" and not a
  // waiting step.
  loop.Frames(11, 0.1);
  point->TriggerEvent("next");
  ASSERT_TRUE(point->Finished());
  Start();
  // The stored id is now "bye", so the run enters the end node directly; no step runs and no text
  // is raised.
  point->Reactivate();
  EXPECT_TRUE(point->Finished());
  EXPECT_TRUE(said.empty()) << "a finished tour says nothing again";
  point->Forget();
  // The same object still stands at "bye", but Reactivate goes by the store, finds no id there and
  // begins at "hello".
  point->Reactivate();
  EXPECT_EQ(At(), "wait") << "forgotten: from the start";
}

// SetGraph keeps the operations bound in Start, so Show is answered and Fly is the one left over.
// The graph names no start and begins at its first node, "a".
TEST_F(SavePointRun, NamesTheCallsNothingAnswers) {
  std::string error;
  point->SetGraph(TutorialGraph::Parse(R"({"name": "x", "nodes": [
    {"id": "a", "calls": [["Show"], ["Fly"]], "next": "b"}, {"id": "b", "type": "end"}]})", &error));
  EXPECT_EQ(point->UnboundCalls(), std::vector<std::string>{"Fly"});
  point->Reactivate();
  EXPECT_TRUE(point->Finished()) << "an unanswered call is logged and the flow goes on";
}

}  // namespace
}  // namespace engine::tutorial
