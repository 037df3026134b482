/*
 * Pins down what markup parses to: the text a reader sees, the style carried by the runs, and the
 * sprites and links found in them. A table of markup and shown text drives the parameterised test,
 * while plain tests cover nested style, colour forms and escaping. Escaped input goes through the
 * parser again, so the two functions are held to agree.
 */
#include "platform/engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

struct ShownCase {
  const char* markup;
  const char* shown;
};

class RichTextShown : public testing::TestWithParam<ShownCase> {};

TEST_P(RichTextShown, ReaderSeesTextWithoutMarkup) {
  EXPECT_EQ(ParseRichText(GetParam().markup).ShownText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextShown,
    testing::Values(ShownCase{"plain", "plain"},
                    ShownCase{"<color=red><b>You</b></color>", "You"},
                    ShownCase{"<b>1.</b> Rule<br><b>2.</b> Other", "1. Rule\n2. Other"},
                    ShownCase{"USD <sprite name=\"cash\"> 50", "USD  50"},
                    ShownCase{"<sprite=0>x", "x"},
                    ShownCase{"<u><link=\"12\">open</link></u>", "open"},
                    ShownCase{"a\nb", "a\nb"},
                    ShownCase{"<color=yello>x</color>", "<color=yello>x"},  // unknown colour: as typed
                    ShownCase{"1 < 2 and <unknown> tag", "1 < 2 and <unknown> tag"},
                    ShownCase{"<size=12>small</size>", "small"},
                    ShownCase{"trailing <", "trailing <"}));

TEST(RichText, RunsCarryNestedStyle) {
  RichText text = ParseRichText("a<b>b<color=#FBF719>c</color></b><i>d</i>");
  // Four runs: a, b, c and d. The closing and opening tags back to back between c and d leave no
  // empty run.
  ASSERT_EQ(text.runs.size(), 4u);
  EXPECT_FALSE(text.runs[0].bold);
  EXPECT_TRUE(text.runs[1].bold);
  EXPECT_FALSE(text.runs[1].color.has_value());
  EXPECT_TRUE(text.runs[2].bold);
  ASSERT_TRUE(text.runs[2].color.has_value());
  EXPECT_NEAR(text.runs[2].color->r, 0xFB / 255.f, 1e-6);
  EXPECT_NEAR(text.runs[2].color->b, 0x19 / 255.f, 1e-6);
  EXPECT_TRUE(text.runs[3].italic);
  EXPECT_FALSE(text.runs[3].bold);
}

TEST(RichText, SpritesAndLinksAreFound) {
  RichText text = ParseRichText("<sprite name=\"coin\"> 5 <link=\"u1\">Ann</link> <sprite name=kes>");
  EXPECT_EQ(text.Sprites(), (std::vector<std::string>{"coin", "kes"}));
  std::string shown = text.ShownText();
  // Sprites and tags take no room in the shown text, so Ann starts at index 3, and index 0 is the
  // space after the first sprite, outside the link.
  size_t ann = shown.find("Ann");
  EXPECT_EQ(text.LinkAt(ann), "u1");
  EXPECT_EQ(text.LinkAt(0), std::nullopt);
}

TEST(RichText, MarkupIsShownAsTypedWhenRichTextIsOff) {
  EXPECT_EQ(ParseRichText("<b>x</b>", false).ShownText(), "<b>x</b>");
}

TEST(RichText, ColourForms) {
  EXPECT_EQ(ParseColor("#fff"), (Color{1, 1, 1, 1}));
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(ParseColor("#00000080")->a, 128 / 255.f);
  EXPECT_EQ(ParseColor("red"), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(ParseColor("#12345").has_value());
  EXPECT_FALSE(ParseColor("#zzzzzz").has_value());
}

TEST(RichText, EscapedTextFromOutsideKeepsNoTagAndReadsAsTyped) {
  for (const char* typed : {"<color=#FF0000>99</color>", "<link=x>@x </link>", "<sprite name=\"cash\">", "a < b", "<b><i>"}) {
    const RichText r = ParseRichText(EscapeRichText(typed));
    ASSERT_EQ(r.runs.size(), 1u) << typed;
    EXPECT_FALSE(r.runs[0].bold || r.runs[0].italic || r.runs[0].underline || r.runs[0].color || !r.runs[0].link.empty() ||
                 !r.runs[0].sprite.empty()) << typed;
    std::string shown = r.ShownText();
    // The zero-width space is three bytes in UTF-8, hence the 3; with those taken out the text
    // must equal what was typed.
    for (size_t at; (at = shown.find("\xE2\x80\x8B")) != std::string::npos;) shown.erase(at, 3);
    EXPECT_EQ(shown, typed);
  }
}

}  // namespace
}  // namespace engine::ui
