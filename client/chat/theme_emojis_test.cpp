// A theme's emoji records: a short text each, or no emoji.

#include <gtest/gtest.h>

#include <string>

#include "client/chat/emojies_asset_data_controller.h"

namespace {

using Senvara::Projects::EmojiesAssetDataController;

TEST(ThemeEmojis, ARecordIsAShortTextOrNothing) {
  // Extra keys are ignored, but text has to be a non-empty string within the length limit, inside
  // a JSON object. The bare HI! is not JSON at all.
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
  // A broken record drops only its own entry, and the result is keyed by the outer name "hi", not
  // by the "a" inside the pair.
  const auto texts = EmojiesAssetDataController::Texts({{"hi", {"a", R"({"text": "HEY!"})"}}, {"bad", {"b", "{"}}});
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"hi", "HEY!"}}));
}

}  // namespace
