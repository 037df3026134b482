// What the UI renderer puts on the screen: items at their scaled rects, faded by
// canvas groups, clipped by scroll views, labels from their rich-text runs.

#include "platform/render/ui_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/text_layout.h"

namespace render {
namespace {

// Half the reference resolution: every reference pixel is half a screen pixel.
class UiScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoOptions options;
    options.width = 960;
    options.height = 540;
    options.headless = true;
    // Without the variable, the content folder is looked for in the working directory.
    const char* content = std::getenv("DF_CONTENT_DIR");
    options.contentDir = content ? content : "content";
    std::string error;
    canvas = SdlCanvas::Create(options, &error);
    // A fatal failure here keeps the test body from running with no canvas or renderer.
    ASSERT_NE(canvas, nullptr) << error;
    ui = std::make_unique<UiRenderer>(*canvas, options.contentDir);
  }

  // Takes a whole JSON array, brackets included, as the text is spliced in after "children". One
  // frame runs before the test draws.
  void Build(const char* children) {
    engine::ui::BuildLayout(
        engine::ui::Json::parse(std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": )") +
                                children + "}"),
        nullptr, loop.runtime);
    loop.Frame();
  }
  PngImage Draw() {
    // Black under everything, so the lit and coloured pixels counted later come from the UI alone.
    // No time is passed, so the draw is at time 0.
    canvas->Clear(Color::Rgba(0, 0, 0));
    ui->Draw(engine::ui::BuildDrawList());
    const std::string path = (folder.path / "ui.png").string();
    std::filesystem::create_directories(folder.path);
    EXPECT_EQ(canvas->SavePng(path), "");
    return *PngImage::Load(path);
  }

  engine::FakeLoop loop;
  std::unique_ptr<SdlCanvas> canvas;
  // Holds a reference to the canvas, so it is declared after it and destroyed before it.
  std::unique_ptr<UiRenderer> ui;
  engine::TempFolder folder{"ui_renderer"};
};

// Strict enough to leave out text that is white or blended at its edges.
bool Red(Color c) { return c.r > 200 && c.g < 60 && c.b < 60; }
// One channel above 40 is enough, so any colour counts but the faintest edge pixels do not.
bool Lit(Color c) { return c.r > 40 || c.g > 40 || c.b > 40; }

// A rect in reference pixels from the top-left corner.
std::string At(int x, int y, int w, int h) {
  // Only a member for an object, without outer braces. It ends in "]}", which the scaled label
  // test relies on to add a key.
  return R"("rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

TEST_F(UiScreen, ImagesAreDrawnAtTheirRectsScaledOntoTheScreen) {
  Build(("[{\"name\": \"Box\", " + At(200, 100, 400, 200) + R"(, "components": [{"type": "Image", "color": "#FF0000"}]}])").c_str());
  EXPECT_FLOAT_EQ(ui->Scale(), 0.5f);
  const PngImage shot = Draw();
  // 200, 100, 400, 200 halves to 100, 50, 200, 100. The count is exact, so an edge one pixel off
  // fails.
  EXPECT_EQ(shot.Count({100, 50, 200, 100}, Red), 200 * 100);
  EXPECT_EQ(shot.Count({0, 0, 960, 50}, Red), 0);
  EXPECT_EQ(shot.Count({300, 50, 660, 490}, Red), 0);
}

TEST_F(UiScreen, CanvasGroupsFadeWhatIsUnderThem) {
  Build(("[{\"name\": \"Group\", " + At(0, 0, 400, 400) +
         R"(, "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [)"
         "{\"name\": \"Box\", " + At(0, 0, 400, 400) + R"(, "components": [{"type": "Image", "color": "#FFFFFF"}]}]}])")
            .c_str());
  const Color c = Draw().At(100, 100);
  // Half of 255 is 127.5; the margin allows for rounding in the alpha and the blend.
  EXPECT_NEAR(c.r, 128, 3) << "half the white over black";
}

TEST_F(UiScreen, AScrollViewShowsOnlyWhatIsInsideItsViewport) {
  Build(("[{\"name\": \"View\", " + At(0, 0, 400, 200) + R"(, "components": [{"type": "RectMask2D"}], "children": [)"
         "{\"name\": \"Row\", " + At(0, 100, 400, 400) + R"(, "components": [{"type": "Image", "color": "#FF0000"}]}]}])")
            .c_str());
  const PngImage shot = Draw();
  // The viewport ends at screen row 100 and the row spans 50 to 250, so exactly 50 rows of it may
  // show.
  EXPECT_EQ(shot.Count({0, 50, 200, 50}, Red), 200 * 50) << "the part inside the viewport";
  EXPECT_EQ(shot.Count({0, 100, 200, 200}, Red), 0) << "nothing below it";
}

TEST_F(UiScreen, LabelsDrawTheirRunsInTheirStylesAndLines) {
  // In the raw string \n stays a JSON escape, and the JSON parser turns it into the line break.
  Build(("[{\"name\": \"Label\", " + At(0, 0, 1000, 400) +
         R"(, "components": [{"type": "Text", "fontSize": 80, "align": "left", "color": "#FFFFFF",)"
         R"( "text": "<color=#FF0000>Red</color> plain\nsecond <sprite name=\"ball\">"}]}])")
            .c_str());
  const PngImage shot = Draw();
  // The label is centred in 200 screen pixels, so two lines of equal height meet at y = 100
  // whatever the font's exact height.
  const Rect firstLine{0, 0, 500, 100}, secondLine{0, 100, 500, 100};
  EXPECT_GT(shot.Count(firstLine, Red), 100) << "the coloured run";
  EXPECT_GT(shot.Count({0, 0, 80, 100}, Red), 50) << "comes first";
  EXPECT_GT(shot.Count(secondLine, [](Color c) { return c.r > 200 && c.g > 200; }), 100) << "the line after the break";
  EXPECT_EQ(shot.Count(secondLine, Red), 0);
}

TEST_F(UiScreen, SpritesAreImagesFromTheContentAndMissingOnesPlainColour) {
  Build(("[{\"name\": \"Ball\", " + At(0, 0, 200, 200) + R"(, "components": [{"type": "Image", "sprite": "ball"}]},)"
         "{\"name\": \"Missing\", " + At(400, 0, 200, 200) +
         R"(, "components": [{"type": "Image", "sprite": "no-such-sprite", "color": "#FF0000"}]}])")
            .c_str());
  EXPECT_EQ(ui->SpritePath("ball"), "sprites/ball.svg");
  // An unknown name gives an empty path, which is what sends the image to its plain colour below.
  EXPECT_EQ(ui->SpritePath("no-such-sprite"), "");
  const PngImage shot = Draw();
  EXPECT_GT(shot.Count({40, 40, 20, 20}, [](Color c) { return c.r < 60 && c.g < 60 && c.b < 60; }), 20)
      << "the ball's dark patch";
  EXPECT_GT(shot.Count({2, 50, 10, 5}, Lit), 10) << "its white edge";
  // Reference x 400 is screen x 200, and the colour fills the whole rect just as an image without
  // a sprite would.
  EXPECT_EQ(shot.Count({200, 0, 100, 100}, Red), 100 * 100);
}

TEST_F(UiScreen, APictureOfThePlayersOwnIsDrawnFromItsPath) {
  // A 4x4 blue picture, as a gallery pick leaves one on the phone.
  const auto file = std::filesystem::temp_directory_path() / "ui_renderer_own_picture.bmp";
  {
    // The inner block closes the stream, so the file is complete before the renderer opens it.
    std::ofstream out(file, std::ios::binary);
    // Written byte by byte, lowest first, as BMP wants it whatever the machine's own byte order.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)), out.put(static_cast<char>(v >> 8)); };
    out.put('B'), out.put('M');
    // 14 bytes of file header and 40 of picture header make 54; the pixels are 4 rows of 4 times 3
    // bytes, 48. Rows of 12 bytes are already a multiple of four, so they need no padding.
    u32(54 + 48), u32(0), u32(54), u32(40), u32(4), u32(4), u16(1), u16(24), u32(0), u32(48), u32(2835), u32(2835),
        u32(0), u32(0);
    for (int i = 0; i < 16; ++i) out.put(static_cast<char>(255)), out.put(0), out.put(0);  // blue, green, red
  }
  const std::string path = file.string();
  Build(("[{\"name\": \"Own\", " + At(0, 0, 200, 200) + R"(, "components": [{"type": "Image", "sprite": ")" + path +
         R"("}]}])")
            .c_str());
  EXPECT_EQ(ui->SpritePath(path), path);
  // A full path that is missing is not looked for among the sprites.
  EXPECT_EQ(ui->SpritePath("/no/such/picture.png"), "");
  // The area checked stays 10 pixels inside the square, and up to 400 of its 6400 pixels may miss
  // the colour, leaving room for edges softened by scaling.
  const PngImage shot = Draw();
  // Half scale, as the other shots: the 200-unit square is 100 pixels wide.
  EXPECT_GT(shot.Count({10, 10, 80, 80}, [](Color c) { return c.b > 200 && c.r < 40 && c.g < 40; }), 80 * 75);
  // The picture lies outside the fixture's folder, so the test removes it itself.
  std::filesystem::remove(file);
}

TEST_F(UiScreen, ARadialFillShowsOnlyItsPart) {
  // No sprite is named, so this goes through the pie, with its centre at screen 100, 100 and a
  // radius of 100.
  Build(("[{\"name\": \"Ring\", " + At(0, 0, 400, 400) +
         R"(, "components": [{"type": "Image", "color": "#FF0000", "imageType": "filled", "fillMethod": "radial", "fillAmount": 0.5}]}])")
            .c_str());
  const PngImage shot = Draw();
  // The block's outer corners lie outside the circle, about 120 pixels from its centre, hence nine
  // tenths. It starts 10 pixels off the middle to miss the softened edge.
  EXPECT_GT(shot.Count({110, 20, 80, 160}, Red), 80 * 160 * 0.9) << "the right half, clockwise from the top";
  EXPECT_EQ(shot.Count({10, 20, 80, 160}, Red), 0);
}

TEST_F(UiScreen, LayoutSizesComeFromTheFontsTheScreenUses) {
  engine::ui::Text text;
  text.fontSize = 40;
  text.SetText("Play now");
  // Nothing is drawn here: the size comes from the measurer the renderer installed when it was
  // built.
  const engine::ui::Vec2 size = text.PreferredSize();
  TextStyle style;
  style.size = 20;  // 40 reference pixels at half scale
  // Pixel sizes are whole numbers and get doubled here, so a difference of up to 2 is allowed.
  EXPECT_NEAR(size.x, canvas->MeasureText("Play now", style).w * 2, 2);
  EXPECT_GT(text.PreferredSize(size.x / 2).y, size.y * 1.5f) << "wrapped at half its width it takes two lines";
}

bool StrokeBlue(Color c) { return c.b > 200 && c.r < 140; }

TEST_F(UiScreen, SlicedSpritesKeepTheirCornersWhileTheMiddleStretches) {
  // At scale 1 each corner covers 36 by 36 canvas pixels, whatever the size of the target.
  const Slice slice{36, 36, 36, 36, 1};
  canvas->Clear(Color::Rgba(0, 0, 0));
  ASSERT_TRUE(canvas->DrawSlicedImage("sprites/panel.svg", {0, 0, 400, 300}, slice, {}));
  const std::string natural = (folder.path / "natural.png").string();
  std::filesystem::create_directories(folder.path);
  ASSERT_EQ(canvas->SavePng(natural), "");
  // Cleared again, so nothing of the first panel shows through the second.
  canvas->Clear(Color::Rgba(0, 0, 0));
  ASSERT_TRUE(canvas->DrawSlicedImage("sprites/panel.svg", {0, 0, 900, 500}, slice, {}));
  const std::string wide = (folder.path / "wide.png").string();
  ASSERT_EQ(canvas->SavePng(wide), "");
  const PngImage a = *PngImage::Load(natural), b = *PngImage::Load(wide);
  int differ = 0;
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) {
      differ += a.At(x, y) == b.At(x, y) ? 0 : 1;
      // The bottom right corners start 36 pixels before each far edge: 364, 264 in a 400 by 300
      // panel and 864, 464 in a 900 by 500 one.
      differ += a.At(364 + x, 264 + y) == b.At(864 + x, 464 + y) ? 0 : 1;
    }
  EXPECT_EQ(differ, 0) << "the corners are the sprite's own";
  // One row across the left edge, far from the corners; a border stretched with the panel would
  // count more blue pixels.
  EXPECT_LE(b.Count({0, 250, 60, 1}, StrokeBlue), 8) << "the edge keeps its width";

  // Through the layouts: a panel four times its sprite's width keeps a thin edge and a round corner.
  Build(("[{\"name\": \"Panel\", " + At(0, 0, 1800, 400) + R"(, "components": [{"type": "Image", "sprite": "panel"}]}])").c_str());
  const PngImage shot = Draw();
  EXPECT_LE(shot.Count({0, 100, 40, 1}, StrokeBlue), 6);
  // Paired with the limit above: the edge has to be there as well as be thin, or a missing panel
  // would pass.
  EXPECT_GE(shot.Count({0, 100, 40, 1}, StrokeBlue), 1);
  EXPECT_FALSE(Lit(shot.At(1, 1))) << "outside the rounded corner";
}

TEST_F(UiScreen, SvgGradientsAreDrawn) {
  // Magenta is far from all the gradient's colours, so a spot left unpainted fails its check.
  canvas->Clear(Color::Rgba(255, 0, 255));
  ASSERT_TRUE(canvas->DrawImage("sprites/background.svg", {0, 0, 320, 180}, {}, 1));
  std::filesystem::create_directories(folder.path);
  const std::string path = (folder.path / "gradient.png").string();
  ASSERT_EQ(canvas->SavePng(path), "");
  const PngImage shot = *PngImage::Load(path);
  EXPECT_TRUE(Near(shot.At(160, 1), Color::Rgba(0x0d, 0x3b, 0x66), 10)) << "the top stop";
  EXPECT_TRUE(Near(shot.At(160, 178), Color::Rgba(0x06, 0x18, 0x2c), 10)) << "the bottom stop";
  // The mean of the two stops: green 0x3b and 0x18 average 41.5, which is about 0x2a.
  EXPECT_TRUE(Near(shot.At(80, 90), Color::Rgba(0x0a, 0x2a, 0x49), 12)) << "half way between";
}

TEST_F(UiScreen, LabelsTooBigForTheirRectShrinkToFit) {
  // One line and wrapped lines, each far too big at its font size for its 300x100 rect.
  Build(("[{\"name\": \"Line\", " + At(100, 100, 300, 100) +
         R"(, "components": [{"type": "Text", "fontSize": 80, "color": "#FFFFFF", "wrap": false, "text": "Championship final"}]},)"
         "{\"name\": \"Lines\", " + At(100, 600, 300, 100) +
         R"(, "components": [{"type": "Text", "fontSize": 80, "color": "#FFFFFF", "text": "one two three four five six seven"}]}])")
            .c_str());
  const PngImage shot = Draw();
  // The rects halve to 150 by 50 at 50, 50 and 50, 300. The first label takes the direct way to
  // its size, the second the stepwise one.
  const int line = shot.Count({50, 50, 150, 50}, Lit), lines = shot.Count({50, 300, 150, 50}, Lit);
  EXPECT_GT(line, 100);
  EXPECT_GT(lines, 100);
  // The total can equal the two parts only if no lit pixel lies outside both rects.
  EXPECT_EQ(shot.Count({0, 0, 960, 540}, Lit), line + lines) << "nothing outside the labels' rects";
}

// The rows of a region with any lit pixel.
int LitRows(const PngImage& shot, float x, float y, float w, float h) {
  int rows = 0;
  // Strips one pixel high, so the count is the height of what was drawn, gaps left out.
  for (float row = y; row < y + h; ++row) rows += shot.Count({x, row, w, 1}, Lit) > 0 ? 1 : 0;
  return rows;
}

TEST_F(UiScreen, AScaledLabelDrawsItsLettersAtItsScale) {
  // One letter whole, the same at a quarter of its size (a word scaled in letter by letter)
  // and at nothing (not yet scaled in).
  const auto letter = [](const std::string& name, int x, float scale) {
    std::string rect = At(x, 100, 300, 300);
    // Goes in just before the closing brace, so the scale becomes another key of the rect.
    rect.insert(rect.size() - 1, ", \"scale\": [" + std::to_string(scale) + ", " + std::to_string(scale) + "]");
    return "{\"name\": \"" + name + "\", " + rect +
           R"(, "components": [{"type": "Text", "fontSize": 200, "color": "#FFFFFF", "wrap": false, "text": "H"}]})";
  };
  Build(("[" + letter("Whole", 100, 1) + ", " + letter("Quarter", 700, 0.25f) + ", " + letter("None", 1300, 0) + "]").c_str());
  const PngImage shot = Draw();
  // Half scale on the screen: each label's box starts at half its reference place.
  const int whole = LitRows(shot, 50, 50, 150, 150), quarter = LitRows(shot, 350, 50, 150, 150);
  // Makes sure the letter was drawn large enough for a quarter of it to stand clear of the margin
  // of 3.
  ASSERT_GT(whole, 40);
  EXPECT_NEAR(quarter, whole / 4.0, 3) << "the letter is a quarter as tall, not fitted up to its box";
  // The label at 1300 starts at screen x 650, so this covers everything from there to the right
  // edge.
  EXPECT_EQ(shot.Count({650, 0, 310, 540}, Lit), 0) << "a label scaled to nothing draws nothing";
}

TEST(TextLayout, WrapsBetweenWordsBreaksLinesAndReservesIcons) {
  VideoOptions options;
  // The canvas can be tiny, since the text is only laid out and never drawn.
  options.width = 64;
  options.height = 64;
  options.headless = true;
  std::string error;
  auto canvas = SdlCanvas::Create(options, &error);
  ASSERT_NE(canvas, nullptr) << error;
  auto layout = [&](const char* markup, float wrap = 0) {
    // Size 30, not bold, scale 1; a wrap width of 0 means lines break only where the markup says
    // so.
    return LayoutText(*canvas, engine::ui::ParseRichText(markup), {30, false, wrap, 1});
  };
  EXPECT_EQ(layout("one two three").lines.size(), 1u);
  // One pixel wider than "one two", so exactly two words fit whatever the font. The space at the
  // break belongs to neither line.
  const TextLayout wrapped = layout("one two three", layout("one two").width + 1);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].pieces[0].text, "one two");
  EXPECT_EQ(wrapped.lines[1].pieces[0].text, "three");
  EXPECT_EQ(layout("a<br>b\nc").lines.size(), 3u);
  // The bold tag must reach the measuring as well as the drawing, or bold lines would be placed
  // wrongly.
  EXPECT_GT(layout("<b>Bold</b>").width, layout("Bold").width);
  const TextLayout icon = layout("5 <sprite name=\"coin\">");
  ASSERT_EQ(icon.lines[0].pieces.size(), 2u);
  EXPECT_EQ(icon.lines[0].pieces[1].sprite, "coin");
  // An icon takes a square as wide as the font size, here 30.
  EXPECT_FLOAT_EQ(icon.lines[0].pieces[1].width, 30);
  EXPECT_TRUE(layout("<u>under</u>").lines[0].pieces[0].style.underline);
  EXPECT_TRUE(layout("<i>slanted</i>").lines[0].pieces[0].style.italic);
  // Two letters side by side on one line still make two pieces when their styles differ.
  EXPECT_EQ(layout("<i>a</i>b").lines[0].pieces.size(), 2u) << "styles are drawn apart";
  EXPECT_TRUE(layout("<color=#00FF00>g</color>").lines[0].pieces[0].ownColor);
}

}  // namespace
}  // namespace render
