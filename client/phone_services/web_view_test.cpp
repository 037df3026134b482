/*
 * Checks the geometry and options of the web view's configurations, the page each operation opens,
 * and the console lines its events give. The second half covers taps on links in a text: a web
 * link goes to the link opener, a profile link to the player menu. The backend, the screen size,
 * the link opener and the player menu are all set through static functions, so the tests that set
 * them put them back at the end. Fakes record what was opened, and the tests read those records
 * straight after the call.
 */
#include "client/phone_services/web_view.h"

#include <gtest/gtest.h>

#include "client/phone_services/open_hyperlinks.h"
#include "client/phone_services/open_profile_text.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"
#include "platform/phone/poster.h"

namespace {

TEST(WebViewConfiguration, PopupGeometryIsTruncatedPercentagesOfTheScreen) {
  const auto positioned = WebView::Configuration(WebView::Kind::PopupPositionSize, 1080, 1920);
  // Position and size take 10 and 80 percent of the screen: 108 and 864 of 1080, 192 and 1536 of
  // 1920. That leaves an equal border of 10 percent on each side.
  EXPECT_EQ(positioned.position, (phone::ScreenRect{108, 192, 864, 1536}));
  // Position and margins are alternatives: each of these two kinds sets one and leaves the other
  // empty.
  EXPECT_FALSE(positioned.margins);
  EXPECT_TRUE(positioned.customSchemes.empty());
  // An odd size tells truncation from rounding: 10 percent of 1079 is 107.9 and must give 107, and
  // 10 percent of 1919 is 191.9 and must give 191. The even sizes above would pass either way.
  const auto odd = WebView::Configuration(WebView::Kind::PopupPositionSize, 1079, 1919);
  EXPECT_EQ(odd.position, (phone::ScreenRect{107, 191, 863, 1535}));
  const auto margins = WebView::Configuration(WebView::Kind::PopupMargins, 1080, 1920);
  EXPECT_EQ(margins.margins, (phone::ScreenMargins{108, 192, 108, 192}));
  EXPECT_FALSE(margins.position);
}

TEST(WebViewConfiguration, FullScreenShowsTheBarAndButtonsAndTheCustomScheme) {
  const auto full = WebView::Configuration(WebView::Kind::FullScreen, 1080, 1920);
  EXPECT_EQ(full.style, phone::WebViewStyle::FullScreen);
  EXPECT_TRUE(full.showNavigationBar);
  EXPECT_EQ(full.navigationBarColor, "#4B96E6");
  EXPECT_EQ(full.title, "Disc Football") << "the bar names the game, not a placeholder";
  EXPECT_EQ(full.showBackButton, true);
  EXPECT_EQ(full.showForwardButton, true);
  EXPECT_TRUE(full.supportMultipleWindows);
  EXPECT_EQ(full.customSchemes, std::vector<std::string>{"USER_ CUSTOM_SCHEME"});
  const auto popup = WebView::Configuration(WebView::Kind::PopupDefault, 1080, 1920);
  EXPECT_EQ(popup.style, phone::WebViewStyle::Popup);
  EXPECT_FALSE(popup.showNavigationBar);
  EXPECT_EQ(popup.showBackButton, false);
  EXPECT_FALSE(popup.showForwardButton);
  EXPECT_FALSE(popup.supportMultipleWindows);
  EXPECT_TRUE(popup.clearCookies && popup.clearCache);
}

TEST(WebViewComponent, PopupsOpenTheUrlOnTheCurrentScreenAndFullScreenTheStartPage) {
  engine::FakeLoop loop;
  engine::MainThreadQueue mainLoop;
  // The fake takes its way of posting from mainLoop, so the queue is declared first and outlives
  // this function's hold on the backend.
  auto backend = std::make_shared<phone::FakeWebView>(phone::PostTo(mainLoop));
  WebView::SetBackend(backend);
  // A size unlike the 1080 by 1920 set back below shows that the pop-up is measured at the time of
  // the call: 10 percent of 720 is 72, 80 percent of 1280 is 1024.
  WebView::SetScreenSize(720, 1280);
  auto* view = loop.runtime.CreateObject("WebView")->AddComponent<WebView>();
  view->url = "https://example.com/league";
  view->startPage = "https://example.com/start";
  view->ShowUrlPopupPositionSize();
  view->ShowUrlFullScreen();
  ASSERT_EQ(backend->shown.size(), 2u);
  EXPECT_EQ(backend->shown[0].url, "https://example.com/league");
  EXPECT_EQ(backend->shown[0].config.position, (phone::ScreenRect{72, 128, 576, 1024}));
  EXPECT_EQ(backend->shown[1].url, "https://example.com/start");
  // Without these two lines a later test would still see this backend and the 720 by 1280 screen.
  WebView::SetBackend(nullptr);
  WebView::SetScreenSize(1080, 1920);
}

TEST(WebViewComponent, WritesTheViewsEventsAsTheyCome) {
  using E = phone::WebViewEvent;
  struct Case {
    E type;
    const char* data;
    const char* error;
    std::vector<std::string> lines;
  };
  // The first line names the event, and a second one depends on the type. An error wins over the
  // data, so "denied" hides the scheme line. An empty page and a scheme without the known name add
  // nothing, and a multi-window event writes its name alone even with data and error given.
  const Case cases[] = {
      {E::Open, "", "", {"OnCallback: Open"}},
      {E::Open, "", "no network", {"OnCallback: Open", "Fail to open WebView. Error:no network"}},
      {E::Close, "", "busy", {"OnCallback: Close", "Fail to close WebView. Error:busy"}},
      {E::PageLoad, "https://example.com/", "", {"OnCallback: PageLoad", "Loaded Page:https://example.com/"}},
      {E::PageLoad, "", "", {"OnCallback: PageLoad"}},
      {E::Scheme, "USER_ CUSTOM_SCHEME", "", {"OnCallback: Scheme", "scheme:USER_ CUSTOM_SCHEME"}},
      {E::Scheme, "app://MY_CUSTOM_SCHEME?x=1", "", {"OnCallback: Scheme", "scheme:app://MY_CUSTOM_SCHEME?x=1"}},
      {E::Scheme, "app://other", "", {"OnCallback: Scheme"}},
      {E::Scheme, "USER_ CUSTOM_SCHEME", "denied", {"OnCallback: Scheme", "Fail to custom scheme. Error:denied"}},
      {E::MultiWindowOpen, "x", "y", {"OnCallback: MultiWindowOpen"}},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the lines of earlier cases out of the comparison.
    dflog::Capture capture;
    WebView::OnCallback(c.type, c.data, c.error);
    std::vector<std::string> lines;
    for (const auto& line : capture.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines) << phone::WebViewEventName(c.type) << " " << c.data << " " << c.error;
  }
}

// A text with one link over x in [100, 200), y in [0, 50).
class OneLinkText : public LinkedText {
 public:
  std::string id = "https://example.com/rules";
  // The index 0 is the one link and -1 means that no link was hit.
  int FindIntersectingLink(float x, float y) const override { return x >= 100 && x < 200 && y >= 0 && y < 50 ? 0 : -1; }
  std::string LinkId(int) const override { return id; }
};

class LinkTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenHyperlinks::SetLinkOpener(opener_);
    // The callback holds this fixture, so TearDown must remove it before the fixture is gone.
    OpenProfileText::SetPlayerMenu([this](const std::string& id) { menus_.push_back(id); });
    engine::GameObject* object = loop_.runtime.CreateObject("Text");
    text_ = object->AddComponent<OneLinkText>();
    hyperlinks_ = object->AddComponent<OpenHyperlinks>();
    profile_ = object->AddComponent<OpenProfileText>();
  }
  void TearDown() override {
    OpenHyperlinks::SetLinkOpener(nullptr);
    OpenProfileText::SetPlayerMenu(nullptr);
  }
  engine::FakeLoop loop_;
  std::shared_ptr<phone::FakeLinkOpener> opener_ = std::make_shared<phone::FakeLinkOpener>();
  std::vector<std::string> menus_;
  OneLinkText* text_ = nullptr;
  OpenHyperlinks* hyperlinks_ = nullptr;
  OpenProfileText* profile_ = nullptr;
};

TEST_F(LinkTapTest, ATapBesideEveryLinkDoesNothing) {
  // The taps fall on either side of the link, at x 50 and x 250, one for each handler.
  hyperlinks_->OnPointerClick({50, 10});
  profile_->OnPointerClick({250, 10});
  EXPECT_TRUE(opener_->opened.empty());
  EXPECT_TRUE(menus_.empty());
}

TEST_F(LinkTapTest, ATapOnALinkOpensItInTheBrowserOnlyWhenItIsAWebAddress) {
  hyperlinks_->OnPointerClick({150, 10});
  // The second tap hits the same spot, so the changed id is the one difference. The opener must
  // still hold just the first address.
  text_->id = "javascript:alert(1)";
  hyperlinks_->OnPointerClick({150, 10});
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.com/rules"});
}

TEST_F(LinkTapTest, AProfileLinkOpensThePlayerMenuForItsUser) {
  dflog::Capture capture;
  // A profile link carries a bare user id, which reaches the menu unchanged.
  text_->id = "7421";
  profile_->OnPointerClick({120, 40});
  EXPECT_EQ(menus_, std::vector<std::string>{"7421"});
  EXPECT_TRUE(capture.Contains(dflog::Level::Info, "clicked: 7421"));
}

}  // namespace
