// Identity upload as a signed-in player does it, against the real game backend: two
// pictures from the gallery, the document number confirmed, then the two uploads and
// the verification request backed by them.

#include <gtest/gtest.h>

#include "client/service_pages/test_picture.h"

#include <fstream>

#include "client/api/player_data.h"
#include "client/menu_pages/upload_data_page.h"
#include "client/services/player_settings.h"
#include "platform/phone/poster.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"

namespace {

class UploadData : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    picture = Dir() / "photo.bmp";
    WriteBmp(picture);
    UploadDataPage::SetGalleryPicker(picker);
    // The identity upload is the zone menu's Verify (the main menu's is the verification page).
    Open("MainMenu");
    ASSERT_TRUE(driver.Press("Tournaments"));
    ASSERT_TRUE(RunUntil([&] { return loop.runtime.ActiveScene().Name() == "Tournament"; })) << driver.Screen();
    // The zone cards come from the backend; their overlay goes with them.
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("ZoneName"); })) << driver.Screen();
    // The zone's brand art loads under the loading overlay, which takes presses until it is in.
    ASSERT_TRUE(RunUntil([&] { return driver.CanPress("Verify"); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("Verify")) << driver.Screen();
    ASSERT_EQ(OpenPage(), Page_ID::UploadData);
    page = UI_Manager::Instance()->GetPage<UploadDataPage>();
  }
  void TearDown() override {
    UploadDataPage::SetGalleryPicker(nullptr);
    RealBackendMenuTest::TearDown();
  }
  void Pick(const char* button) {
    picker->nextPath = picture.string();
    driver.Press(button);
    driver.Frames(2);
  }
  bool SubmitUsable() { return page->SubmitButton->Interactable(); }

  std::shared_ptr<phone::FakeGalleryPicker> picker = std::make_shared<phone::FakeGalleryPicker>(phone::MainLoopPoster());
  std::filesystem::path picture;
  UploadDataPage* page = nullptr;
};

TEST_F(UploadData, SubmitOpensOnlyWhenBothPicturesAndTheNumberAreThere) {
  EXPECT_FALSE(SubmitUsable());
  driver.Press("Confirm");  // an empty number adds nothing
  Pick("Pick ID photo");
  EXPECT_EQ(page->idPict->sprite, std::filesystem::absolute(picture).string()) << "the preview is the picture";
  driver.Press("Confirm");
  EXPECT_FALSE(SubmitUsable());
  driver.Type("IdNumber", "29876543");
  driver.Press("Confirm");
  EXPECT_FALSE(SubmitUsable()) << "the selfie is missing";
  Pick("Pick selfie");
  EXPECT_FALSE(SubmitUsable()) << "only Confirm judges the items";
  driver.Press("Confirm");
  EXPECT_TRUE(SubmitUsable());
}

TEST_F(UploadData, SubmitUploadsBothPicturesThenAsksForVerification) {
  Pick("Pick ID photo");
  Pick("Pick selfie");
  driver.Type("IdNumber", "29876543");
  driver.Press("Confirm");
  driver.Press("Submit");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Account is Verified"); })) << driver.Screen();
  const auto uploads = client.RequestsTo("/uploadUserData");
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_NE(uploads[0].body.find("\"name\":\"ann_id.jpg\""), std::string::npos);
  EXPECT_NE(uploads[0].body.find("data:image/jpg;base64,"), std::string::npos);
  EXPECT_NE(uploads[1].body.find("\"name\":\"ann_selfie.jpg\""), std::string::npos);
  const auto verify = client.RequestsTo("/userVerification");
  ASSERT_EQ(verify.size(), 1u);
  for (const char* part : {"\"id_type\":\"national_id\"", "\"id_number\":\"29876543\"", "\"url\":\"upload:",
                           "\"selfie\":\"upload:"})
    EXPECT_NE(verify[0].body.find(part), std::string::npos) << part << " in " << verify[0].body;
  // The server holds both pictures and the request.
  std::size_t stored = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(backend.DataDir()) / "game" / "uploads"))
    stored += f.is_regular_file();
  EXPECT_EQ(stored, 2u);
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(driver.IsShown("UploadCard")) << "nothing left to verify";
}

TEST_F(UploadData, AFailedUploadStopsTheChainAndLetsThePlayerTryAgain) {
  Pick("Pick ID photo");
  Pick("Pick selfie");
  driver.Type("IdNumber", "29876543");
  driver.Press("Confirm");
  backend.Stop();
  driver.Press("Submit");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Upload Failed"); })) << driver.Screen();
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(SubmitUsable());
  EXPECT_TRUE(client.RequestsTo("/userVerification").empty());
  EXPECT_EQ(client.RequestsTo("/uploadUserData").size(), 1u);
}

TEST_F(UploadData, ThePageFitsAPhoneScreen) {
  PageShots shots(loop.runtime);
  Pick("Pick ID photo");
  shots.Check("identity_upload", [&] { driver.Frames(); });
}

}  // namespace
