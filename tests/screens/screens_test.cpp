// The first screens as a player sees them: drawn headless, checked in the pixels at
// the places the layout gives their controls, and used by pressing at those places.

#include "tests/screens/screen_fixture.h"

#include "client/services/ui_manager.h"
#include "platform/engine/ui/input_field.h"

namespace {

const render::Color kFieldWhite = render::Color::Rgba(0xFF, 0xFF, 0xFF);
// The night-blue background sprite, the gold button sprite and its dark label.
bool IsBackground(render::Color c) { return c.b > c.r + 20 && c.b >= c.g && c.r < 60; }
bool IsButtonGold(render::Color c) { return c.r > 200 && c.g > 140 && c.b < 80; }
bool IsLabelInk(render::Color c) { return c.r < 100 && c.g < 70 && c.b < 30; }
constexpr float kTextInset = 16;  // a field's text keeps clear of its left edge

TEST_F(GameScreen, SplashShowsTheTitleCentredOnTheBackground) {
  Frame();  // the splash scene loads at the end of the first frame
  Frame();
  const render::PngImage shot = Shot("splash.png");
  ASSERT_EQ(shot.Width(), 1280);
  ASSERT_EQ(shot.Height(), 720);
  EXPECT_TRUE(IsBackground(shot.At(10, 10))) << "the background fills the screen";
  EXPECT_TRUE(IsBackground(shot.At(1270, 710)));

  const render::Rect logo = OnScreen("Logo");
  const render::Rect ink = InkBox(shot, logo, IsWhite);
  EXPECT_GT(shot.Count(logo, IsWhite), static_cast<int>(logo.w * logo.h * 0.05)) << "the title is drawn";
  EXPECT_NEAR(ink.x + ink.w / 2, logo.x + logo.w / 2, logo.w * 0.03) << "and centred in its rect";
  EXPECT_NEAR(ink.y + ink.h / 2, logo.y + logo.h / 2, logo.h * 0.2);
  EXPECT_GT(ink.h, logo.h * 0.4) << "at the size of its font";
  const render::Rect above{logo.x, 0, logo.w, logo.y - 2};
  EXPECT_EQ(shot.Count(above, IsWhite), 0) << "nothing strays above it";
}

TEST_F(GameScreen, LogInPageShowsItsControlsWhereTheLayoutPutsThem) {
  Seconds(1);
  ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
  const render::PngImage shot = Shot("login.png");

  for (const char* field : {"UserName", "Password"}) {
    const render::Rect r = OnScreen(field);
    SCOPED_TRACE(field);
    auto white = [](render::Color c) { return render::Near(c, kFieldWhite); };
    auto grey = [](render::Color c) { return c.r > 90 && c.r < 170 && render::Near(c, {c.r, c.r, c.r, 255}, 10); };
    EXPECT_GT(shot.Count(r, white), static_cast<int>(r.w * r.h * 0.8)) << "a field is a white box";
    EXPECT_TRUE(IsBackground(shot.At(static_cast<int>(r.x) - 3, static_cast<int>(r.y + r.h / 2))))
        << "with the page around it";
    EXPECT_GT(shot.Count(r, grey), 30) << "showing its grey placeholder while empty";
    EXPECT_GE(InkBox(shot, r, grey).x, r.x + kTextInset) << "inset from the field's edge";
  }

  const render::Rect button = OnScreen("LogIn");
  EXPECT_TRUE(IsButtonGold(shot.At(static_cast<int>(button.x) + 12, static_cast<int>(button.y + button.h / 2))));
  const render::Rect face{button.x + 10, button.y + 10, button.w - 20, button.h - 20};  // inside its rim
  const render::Rect label = InkBox(shot, face, IsLabelInk);
  EXPECT_GT(shot.Count(face, IsLabelInk), 100) << "the button's label is drawn on it";
  EXPECT_NEAR(label.x + label.w / 2, button.x + button.w / 2, 4);
  EXPECT_NEAR(label.y + label.h / 2, button.y + button.h / 2, button.h * 0.15);

  const render::Rect title = OnScreen("Title");
  EXPECT_GT(shot.Count(title, IsWhite), 100) << "the page's title is drawn";
}

TEST_F(GameScreen, APressAtTheButtonsPlaceOnTheScreenReachesIt) {
  Seconds(1);
  TapAt(OnScreen("LogIn"));
  EXPECT_TRUE(driver.IsShown("User Name or Password is empty")) << driver.Screen();

  // The pop-up is drawn over the page.
  const render::PngImage shot = Shot("popup.png");
  EXPECT_GT(shot.Count(OnScreen("Content"), [](render::Color c) { return c.r > 60 && c.g > 60 && c.b > 60; }), 100);
}

TEST_F(GameScreen, APressBesideEveryControlReachesNone) {
  Seconds(1);
  const render::Rect button = OnScreen("LogIn");
  TapAt({button.x - button.w - 40, button.y, button.w, button.h});  // Register is to its right
  EXPECT_FALSE(driver.IsShown("User Name or Password is empty"));
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
}

TEST_F(GameScreen, TypedTextGoesToThePressedFieldAndIsDrawnThere) {
  Seconds(1);
  TapAt(OnScreen("UserName"));
  input->Type("ann");
  Frame();
  TapAt(OnScreen("Password"));
  input->Type("pw-1");
  Frame();
  auto* user = driver.Get("UserName").GetComponent<engine::ui::InputField>();
  auto* password = driver.Get("Password").GetComponent<engine::ui::InputField>();
  EXPECT_EQ(user->GetText(), "ann");
  EXPECT_EQ(password->GetText(), "pw-1");
  EXPECT_EQ(driver.Read("Password"), "****");

  const render::PngImage shot = Shot("typed.png");
  auto dark = [](render::Color c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  const render::Rect userRect = OnScreen("UserName");
  // Inside the field's rim, whose anti-aliased edge is as dark as the text.
  const render::Rect face{userRect.x + 6, userRect.y + 6, userRect.w - 12, userRect.h - 12};
  const render::Rect typed = InkBox(shot, face, dark);
  EXPECT_GT(shot.Count(userRect, dark), 50) << "the typed name is drawn in the field";
  EXPECT_LT(typed.x, userRect.x + userRect.w / 3) << "from its left edge";
  EXPECT_GE(typed.x, userRect.x + kTextInset) << "but not flush against it";
  EXPECT_GT(shot.Count(OnScreen("Password"), dark), 50) << "the mask and the caret are drawn";

  // The back button ends the edit before it goes anywhere.
  render::InputEvent back;
  back.kind = render::InputEvent::Kind::Back;
  input->Push(back);
  Frame();
  EXPECT_FALSE(password->IsFocused());
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
}

}  // namespace
