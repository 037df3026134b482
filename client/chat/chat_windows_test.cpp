// The chat window's line windows, built from the game's own line template, and the
// room overlay's kept lines: what each keeps and where a channel's line goes.

#include <gtest/gtest.h>

#include <string>

#include "client/chat/chat_ui_types.h"
#include "client/chat/vkr_main_chat_input.h"
#include "client/chat/vkr_mp_chat.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/builtin_components.h"

namespace {

// The placeholder covers a null reference or an absent content label, so a lost line fails as a
// readable mismatch instead of a null dereference.
std::string ContentOf(const engine::Ref<ChatViewItem>& line) {
  return line && line->_contentText ? line->_contentText->ShownText() : std::string("(gone)");
}

TEST(ChatWindows, EachWindowKeepsItsTwentyNewestLinesAndAChannelGoesWhereItsEntrySays) {
  engine::FakeLoop loop;
  engine::ui::RegisterBuiltinComponents();
  RegisterChatUi();
  auto* input = loop.runtime.CreateObject("ChatWindow")->AddComponent<VKR_MainChatInput>();
  input->GlobalChatContent = loop.runtime.CreateObject("GlobalLines");
  input->GameChatContent = loop.runtime.CreateObject("GameLines");
  input->_chatWindowUI.push_back({"room-7", VKR_MainChatInput::ChatWindow::Game, ""});

  for (int i = 1; i <= 21; ++i) input->AddChatMessage("ann", "line " + std::to_string(i), "Global");
  loop.Frame();
  // This stops the test on a wrong size, because front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(input->messageListGlobal.size(), VKR_MainChatInput::kLinesPerWindow);
  EXPECT_EQ(input->GlobalChatContent->ChildCount(), VKR_MainChatInput::kLinesPerWindow) << "the oldest line's object is gone";
  EXPECT_EQ(ContentOf(input->messageListGlobal.front()), "line 2");
  EXPECT_EQ(ContentOf(input->messageListGlobal.back()), "line 21");

  const struct {
    const char* channel;
    size_t global, game;
  } cases[] = {
      {"room-7", 20, 1},  // its entry names the game window
      {"Kenya", 20, 1},   // no entry: the default window, still twenty
      {"Global", 20, 1},
  };
  // The cases share one input, so counts carry over: the first puts one line in the game window,
  // and the next two go to the full global window, which drops its oldest line for each.
  for (const auto& c : cases) {
    input->AddChatMessage("bob", std::string("on ") + c.channel, c.channel);
    EXPECT_EQ(input->messageListGlobal.size(), c.global) << c.channel;
    EXPECT_EQ(input->messageListGame.size(), c.game) << c.channel;
  }
  EXPECT_EQ(ContentOf(input->messageListGame.back()), "on room-7");
  EXPECT_EQ(ContentOf(input->messageListGlobal.back()), "on Global");
}

TEST(RoomChatLines, TheOverlayKeepsItsHundredNewestLinesAndShowsTheLastFive) {
  engine::FakeLoop loop;
  auto* chat = loop.runtime.CreateObject("RoomChat")->AddComponent<VKR_MPChat>();
  chat->log = loop.runtime.CreateObject("RoomChatLog")->AddComponent<engine::ui::Text>();
  for (int i = 1; i <= 101; ++i) chat->AddGameMessage("ann", "line " + std::to_string(i));
  ASSERT_EQ(chat->Messages().size(), VKR_MPChat::kLinesKept);
  EXPECT_EQ(chat->Messages().front(), "ann: line 2");
  EXPECT_EQ(chat->log->ShownText(), "ann: line 97\nann: line 98\nann: line 99\nann: line 100\nann: line 101");
}

}  // namespace
