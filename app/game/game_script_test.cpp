// The script format of `discfootball --script`: what a well-formed script holds, the
// line and reason of every malformed one, and how a wait that cannot hold ends.

#include "app/game/game_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/test_support.h"

namespace {

TEST(GameScript, StepsKeepTheirLinesAndQuotedWords) {
  const ParsedScript script = ParseScript(
      "# a comment\n"
      "\n"
      "tap \"Log in\"\n"
      "type UserName \"ann \\\"the\\\" player\"\r\n"
      "  wait-text Welcome 2.5\n"
      "drag 10 20 -30 40.5\n"
      "drag CoachFrom 300 400 0.5 second-finger\n"
      "key shift-tab\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.steps.size(), 6u);
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[0].args, std::vector<std::string>{"Log in"});
  EXPECT_EQ(script.steps[1].args, (std::vector<std::string>{"UserName", "ann \"the\" player"}));
  EXPECT_EQ(script.steps[2].command, "wait-text");
  EXPECT_EQ(script.steps[2].line, 5);
  EXPECT_EQ(script.steps[5].args[0], "shift-tab");
}

TEST(GameScript, MalformedLinesAreRefusedWithTheirLineAndReason) {
  const struct {
    const char* text;
    const char* error;
  } table[] = {
      {"tap", "1: tap takes 1 argument(s), not 0"},
      {"expect a b", "1: expect takes 1 argument(s), not 2"},
      {"wait-text Hello 1 2", "1: wait-text takes 1 or 2 argument(s), not 3"},
      {"\nclick Play", "2: unknown step \"click\""},
      {"tap \"Log in", "1: the quote is not closed"},
      {"wait soon", "1: wait takes seconds from 0 to 600, not \"soon\""},
      {"wait -1", "1: wait takes seconds from 0 to 600, not \"-1\""},
      {"wait-state MAIN_MENU forever", "1: wait-state takes seconds from 0 to 600, not \"forever\""},
      {"drag 1 2 3", "1: drag takes two places (X Y or an object's name), then its seconds and \"second-finger\""},
      {"drag CoachFrom", "1: drag takes 2 to 6 argument(s), not 1"},
      {"drag CoachFrom CoachTo 0", "1: a drag lasts more than 0 and at most 10 seconds, not \"0\""},
      {"drag CoachFrom CoachTo 11", "1: a drag lasts more than 0 and at most 10 seconds, not \"11\""},
      {"drag 1 2 CoachTo 1 twice", "1: drag does not take \"twice\""},
      {"key space", "1: unknown key \"space\" (back, escape, tab, shift-tab, return, backspace)"},
      {"repeat-until ResultHome\ntap Play", "1: repeat-until without end"},
      {"tap Play\nend", "2: end without repeat-until"},
      {"repeat-until A\nrepeat-until B\nend\nend", "2: a repeat inside a repeat"},
      {"repeat-until ResultHome 0\nend", "1: repeat-until takes a whole number of rounds from 1 to 1000, not \"0\""},
      {"repeat-until ResultHome 2.5\nend", "1: repeat-until takes a whole number of rounds from 1 to 1000, not \"2.5\""},
      {"repeat-until ResultHome 1001\nend", "1: repeat-until takes a whole number of rounds from 1 to 1000, not \"1001\""},
      {"repeat-until\nend", "1: repeat-until takes 1 or 2 argument(s), not 0"},
      {"wait-colours RemoteVideoImage", "1: wait-colours takes 2 or 3 argument(s), not 1"},
      {"wait-colours RemoteVideoImage \"#ff0000 grey-ish\"", "1: wait-colours takes 1 to 16 colours (\"#rrggbb #rrggbb\"), not \"#ff0000 grey-ish\""},
      {"wait-colours RemoteVideoImage \" \"", "1: wait-colours takes 1 to 16 colours (\"#rrggbb #rrggbb\"), not \" \""},
      {"wait-colours RemoteVideoImage #ff0000 soon", "1: wait-colours takes seconds from 0 to 600, not \"soon\""},
      {"expect-in Toast", "1: expect-in takes 2 argument(s), not 1"},
      {"expect-in Toast middle", "1: expect-in takes a half of the screen (top, bottom), not \"middle\""},
      {"expect-apart Weather", "1: expect-apart takes 2 to 8 argument(s), not 1"},
      {"weather", "1: weather takes 1 argument(s), not 0"},
      {"seed 1 2", "1: seed takes 1 argument(s), not 2"},
  };
  for (const auto& row : table) {
    const ParsedScript script = ParseScript(row.text);
    EXPECT_EQ(script.error, row.error) << row.text;
    EXPECT_TRUE(script.steps.empty()) << row.text;
  }
}

}  // namespace

namespace {

// A game whose state goes LOADSCENE -> STARTMATCH within its first frame, as a scene
// load that starts its match at once; it counts its frames.
class StatePasser : public engine::Component {
 public:
  std::string* state = nullptr;
  std::vector<std::string>* entered = nullptr;
  int frames = 0;

 protected:
  void Update() override {
    if (frames++ > 0) return;
    for (const char* s : {"LOADSCENE", "STARTMATCH"}) {
      *state = s;
      entered->push_back(s);
    }
  }
};

// A wait ends at its own seconds with the reason: a state entered and left at once is
// named with the road the game took, and a wait whose frames run slower than the wall's
// stops once four times its seconds have passed on the wall, saying so.
TEST(GameScript, AWaitThatCannotHoldFailsAtItsOwnLimitAndSaysWhy) {
  struct Case {
    const char* script;
    double wallPerAsk;  // 0: the wall keeps to game time
    std::string says;
    bool slow;
  } cases[] = {
      // Left during the step before the wait: that step's states are named.
      {"wait 0.1\nwait-state LOADSCENE 0.5\n", 0,
       "the state is STARTMATCH, not LOADSCENE: the game entered LOADSCENE and left it at once "
       "(LOADSCENE -> STARTMATCH); wait for the state it went on to",
       false},
      {"wait-state LOADSCENE 0.5\n", 0, "left it at once (MAIN_MENU -> LOADSCENE -> STARTMATCH)", false},
      {"wait-state RESULT 0.5\n", 0, "the state is STARTMATCH, not RESULT", false},
      {"wait-state RESULT 2\n", 0.5, "the state is STARTMATCH, not RESULT (the frames ran slow", true},
      {"wait-text Missing 2\n", 0.5, "\"Missing\" was not shown in time (the frames ran slow", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    engine::FakeLoop loop;
    std::string state = "MAIN_MENU";
    std::vector<std::string> entered = {"MAIN_MENU"};
    auto* game = loop.runtime.CreateObject("game")->AddComponent<StatePasser>();
    game->state = &state;
    game->entered = &entered;
    ScriptHooks hooks;
    hooks.state = [&] { return state; };
    hooks.enteredStates = [&] { return std::exchange(entered, {}); };
    double wall = 0;
    hooks.wallSeconds = [&] { return c.wallPerAsk > 0 ? wall += c.wallPerAsk : loop.clock->Now(); };
    const ParsedScript script = ParseScript(c.script);
    ASSERT_EQ(script.error, "");
    const auto failure = RunScript(script.steps, loop.runtime, *loop.clock, hooks);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->why.find(c.says), std::string::npos) << failure->why;
    EXPECT_EQ(failure->why.find("ran slow") != std::string::npos, c.slow) << failure->why;
    // Slow: four times 2 s on a wall that moves 0.5 s an ask is some 16 frames, not 120.
    if (c.slow) {
      EXPECT_LT(game->frames, 30);
    }
  }
}

}  // namespace
