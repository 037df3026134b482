// The match chat's emoji row is the theme's: a button per key of the loaded records,
// and a key the theme lacks shows nothing.

#include <gtest/gtest.h>

#include <string>

#include "client/chat/emojies_asset_data_controller.h"
#include "client/chat/vkr_mp_chat.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace {

using Senvara::Projects::EmojiesAssetDataController;

TEST(ThemeEmojis, ARecordIsAShortTextOrNothing) {
  const struct {
    const char* record;
    const char* text;  // null: no emoji
  } cases[] = {
      {R"({"text": "HI!"})", "HI!"},
      {R"({"text": "ZZZ...", "more": 1})", "ZZZ..."},
      {R"({"text": ""})", nullptr},
      {R"({"text": "A LOT TOO LONG"})", nullptr},
      {R"({"text": 7})", nullptr},
      {R"({"label": "HI!"})", nullptr},
      {R"(["HI!"])", nullptr},
      {"HI!", nullptr},
  };
  for (const auto& c : cases) {
    const auto text = EmojiesAssetDataController::TextOf({"Emoji_hiNight", c.record});
    if (c.text) EXPECT_EQ(text, std::optional<std::string>(c.text)) << c.record;
    else EXPECT_FALSE(text) << c.record;
  }
  const auto texts = EmojiesAssetDataController::Texts({{"hi", {"a", R"({"text": "HEY!"})"}}, {"bad", {"b", "{"}}});
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"hi", "HEY!"}}));
}

TEST(ThemeEmojis, TheRowHoldsAButtonPerKeyInOrderAndAKeyTheThemeLacksShowsNothing) {
  engine::FakeLoop loop;
  engine::GameObject* panel = loop.runtime.CreateObject("MatchChatPanel");
  engine::GameObject* model = loop.runtime.CreateObject("EmojiTemplate");
  model->SetParent(panel);
  model->AddComponent<engine::ui::RectTransform>()->geometry.anchoredPosition = {20, 236};
  model->AddComponent<engine::ui::Button>();
  engine::GameObject* label = loop.runtime.CreateObject("Label");
  label->SetParent(model);
  label->AddComponent<engine::ui::Text>();
  model->SetActive(false);
  auto* chat = loop.runtime.CreateObject("MatchChat")->AddComponent<VKR_MPChat>();
  chat->emojiTemplate = model->GetComponent<engine::ui::Button>();
  chat->emojiLeft = loop.runtime.CreateObject("EmojiLeft")->AddComponent<engine::ui::Text>();
  chat->emojiRight = loop.runtime.CreateObject("EmojiRight")->AddComponent<engine::ui::Text>();
  chat->emojiLeft->Owner().SetActive(false);
  chat->emojiRight->Owner().SetActive(false);

  chat->SetEmojis({{"wow", "WOW!"}, {"hi", "<b>HEY!"}, {"zzz", "ZZZ..."}, {"haha", "HA HA!"}, {"ohno", "OH NO!"}, {"roar", "ROAR!"}});
  loop.Frame();
  ASSERT_EQ(chat->emojiButtons.size(), VKR_MPChat::kMaxEmojiButtons) << "the sixth does not fit the row";
  const char* names[] = {"Emoji_haha", "Emoji_hi", "Emoji_ohno", "Emoji_roar", "Emoji_wow"};
  for (size_t i = 0; i < chat->emojiButtons.size(); ++i) {
    engine::GameObject& b = chat->emojiButtons[i]->Owner();
    EXPECT_EQ(b.Name(), names[i]);
    EXPECT_EQ(b.Parent(), panel);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(b.GetComponent<engine::ui::RectTransform>()->geometry.anchoredPosition.x, 20 + VKR_MPChat::kEmojiStep * i);
  }
  const std::string shown = chat->emojiButtons[1]->Owner().GetComponentInChildren<engine::ui::Text>()->ShownText();
  EXPECT_NE(shown.find("b>HEY!"), std::string::npos) << shown << ": a record's text is shown as it is, never as markup";
  EXPECT_FALSE(model->ActiveSelf()) << "the template stays hidden";

  // The other phone's theme may have keys this one lacks: those show nothing.
  chat->ShowEmoji("ann", "unicorn");
  EXPECT_FALSE(chat->emojiLeft->Owner().ActiveSelf());
  EXPECT_FALSE(chat->emojiRight->Owner().ActiveSelf());
  EXPECT_EQ(chat->EmojiText("unicorn"), "");
  chat->ShowEmoji("bob", "zzz");
  EXPECT_TRUE(chat->emojiRight->Owner().ActiveSelf());
  EXPECT_EQ(chat->emojiRight->ShownText(), "ZZZ...");

  // A theme loaded again replaces the row; without records there is none.
  chat->SetEmojis({});
  loop.Frame();
  EXPECT_TRUE(chat->emojiButtons.empty());
  EXPECT_EQ(panel->ChildCount(), 1u) << "only the template is left";
}

}  // namespace
