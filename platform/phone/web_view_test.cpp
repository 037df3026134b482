/*
 * Exercises the web views and the gallery pickers with a main-thread queue in place of the main
 * loop. Reports and answers wait in that queue until the test calls Drain, so a test can check
 * what has arrived before and after it.
 */
#include "platform/phone/web_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/phone/gallery_picker.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/phone/poster.h"

#include <filesystem>
#include <fstream>

namespace phone {
namespace {

// One recorded callback call. The defaulted comparison lets a test compare whole vectors, which
// checks number and order as well as content.
struct Event {
  WebViewEvent type;
  std::string data, error;
  bool operator==(const Event&) const = default;
};

class WebViewTest : public ::testing::Test {
 protected:
  WebViewCallback Record() {
    return [this](WebViewEvent e, const std::string& d, const std::string& err) { events_.push_back({e, d, err}); };
  }
  engine::MainThreadQueue mainLoop_;
  std::shared_ptr<FakeLinkOpener> opener_ = std::make_shared<FakeLinkOpener>();
  std::vector<Event> events_;
};

TEST_F(WebViewTest, DesktopOpensThePageInTheBrowserAndReportsOpenOnTheMainLoop) {
  DesktopWebView view(opener_, PostTo(mainLoop_));
  view.Show("https://example.com/league", {}, Record());
  // Still empty here: the report is queued, not made from inside Show.
  EXPECT_TRUE(events_.empty());
  mainLoop_.Drain();
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.com/league"});
  EXPECT_EQ(events_, (std::vector<Event>{{WebViewEvent::Open, "", ""}}));
}

TEST_F(WebViewTest, DesktopReportsARefusedAddressAsAFailedOpen) {
  DesktopWebView view(opener_, PostTo(mainLoop_));
  view.Show("file:///etc/passwd", {}, Record());
  mainLoop_.Drain();
  EXPECT_TRUE(opener_->opened.empty());
  // A refusal comes as an Open event with an error text, not as an event type of its own.
  EXPECT_EQ(events_, (std::vector<Event>{{WebViewEvent::Open, "", "not an http or https address"}}));
}

TEST_F(WebViewTest, TheFakeRecordsItsConfigurationAndRaisesScriptedEvents) {
  FakeWebView view(PostTo(mainLoop_));
  WebViewConfig config;
  config.position = ScreenRect{108, 192, 864, 1536};
  config.customSchemes = {"USER_ CUSTOM_SCHEME"};
  // Unlike the desktop view, the fake reports nothing from Show, so the expected list starts with
  // the raised PageLoad.
  view.Show("https://example.com", config, Record());
  view.Raise(WebViewEvent::PageLoad, "https://example.com/");
  view.Raise(WebViewEvent::Scheme, "USER_ CUSTOM_SCHEME");
  view.Close();
  mainLoop_.Drain();
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].config.position, (ScreenRect{108, 192, 864, 1536}));
  EXPECT_EQ(events_, (std::vector<Event>{{WebViewEvent::PageLoad, "https://example.com/", ""},
                                         {WebViewEvent::Scheme, "USER_ CUSTOM_SCHEME", ""},
                                         {WebViewEvent::Close, "", ""}}));
}

TEST(GalleryPicker, DesktopAnswersWithItsFileOrACancel) {
  engine::MainThreadQueue mainLoop;
  // The process id keeps test processes that run side by side from sharing the file.
  const auto image = (std::filesystem::temp_directory_path() / ("df_gallery_pick_" + std::to_string(getpid()) + ".jpg")).string();
  std::ofstream(image) << "jpeg";
  DesktopGalleryPicker picker(image, PostTo(mainLoop));
  std::vector<std::optional<std::string>> answers;
  const auto record = [&](std::optional<std::string> path) { answers.push_back(std::move(path)); };
  EXPECT_EQ(picker.PickImage("image/*", record), PermissionStatus::Allowed);
  // The path changes twice before the single Drain, yet the first answer is still the image: each
  // answer is settled when PickImage is called. A missing file and an empty path both answer with
  // nullopt, the cancel.
  picker.SetPath("/nonexistent/photo.jpg");
  picker.PickImage("image/*", record);
  picker.SetPath("");
  picker.PickImage("image/*", record);
  mainLoop.Drain();
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{image, std::nullopt, std::nullopt}));
  std::filesystem::remove(image);
}

TEST(GalleryPicker, FakeHoldsDeniesOrAnswersAsScripted) {
  engine::MainThreadQueue mainLoop;
  FakeGalleryPicker picker(PostTo(mainLoop));
  std::vector<std::optional<std::string>> answers;
  const auto record = [&](std::optional<std::string> path) { answers.push_back(std::move(path)); };
  picker.permission = PermissionStatus::Denied;
  EXPECT_EQ(picker.PickImage("image/*", record), PermissionStatus::Denied);
  picker.permission = PermissionStatus::Allowed;
  picker.hold = true;
  picker.PickImage("image/*", record);
  mainLoop.Drain();
  // The one answer so far is the nullopt of the denied request, which is given besides the Denied
  // return value. The held request adds nothing until Finish.
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt}));
  picker.Finish("/photos/id.jpg");
  mainLoop.Drain();
  EXPECT_EQ(answers.back(), "/photos/id.jpg");
  // Two entries, because the denied request is recorded too.
  EXPECT_EQ(picker.mimeTypes, (std::vector<std::string>{"image/*", "image/*"}));
}

}  // namespace
}  // namespace phone
