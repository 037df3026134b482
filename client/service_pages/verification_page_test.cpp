/*
 * Drives a real VerificationPage, built by hand from fake engine controls, through the steps a
 * player takes, and checks what it sends and shows. The fixture points the global settings, the
 * player data and the gallery picker at test values, then builds the page around an APIManager
 * that talks to a fake HTTP client. Input goes in through Enter, Pick and button presses;
 * http.Drain hands out the replies and driver.Frames runs the main loop. Results are read from the
 * requests sent, the page's fields and the information and loading widgets. Replies have to be
 * scripted or queued before the input that triggers the requests.
 */
#include "client/service_pages/verification_page.h"

#include <gtest/gtest.h>

#include "client/service_pages/test_picture.h"

#include <fstream>
#include <memory>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/services/rtc_channel_chat_manager.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/log/log.h"
#include "tests/api_support/fake_api_environment.h"
#include "tests/fake_http/fake_http_client.h"
#include "tests/menu_support/menu_test_support.h"

namespace {

using http::FakeReply;
using Item = VerificationPage::UploadItem;

// Holds the fakes and the page for one test. The api member is declared after http, env and
// settings, which it is built from, so it is also destroyed before them.
class VerificationTest : public MenuTest {
 protected:
  // The order matters: the base class sets up first, the settings are complete before the global
  // instance and the APIManager receive them, and the player's country, the picker and the photo
  // file are in place before the page is built.
  void SetUp() override {
    MenuTest::SetUp();
    settings.DEV_SERVER_BASEURL = "https://dev.test/api";
    // The row's country equals the player's country of residence set below, and its last field
    // comes back as "+254" in the prefix dropdown and in front of the mobile numbers sent.
    settings.waLocals = {{"Kenya", "KES", "Default", "", "254"}};
    GlobalSettings::SetInstance(settings);
    PlayerData player;
    player.countryOfRecidence = "Kenya";
    MainUser::SetPlayerData(player);
    PlayerSettings::SetLocalPlayerID("P7");
    api = std::make_unique<APIManager>(http, env, settings);
    VerificationPage::SetGalleryPicker(picker);
    picture = Dir() / "photo.bmp";
    WriteBmp(picture);
    OpenWidgetsOnly();
    BuildPage();
  }
  // The picker, the player data and the settings are static, so they would carry over into the
  // next test if they were not put back. The base class goes last, mirroring SetUp.
  void TearDown() override {
    VerificationPage::SetGalleryPicker(nullptr);
    api.reset();
    MainUser::ResetPlayerData();
    GlobalSettings::ResetInstance();
    MenuTest::TearDown();
  }

  // Gives every control an object of its own under the page's object and returns the component for
  // the page's field.
  template <class T>
  engine::Ref<T> Control(const char* name, engine::GameObject* parent) {
    return loop.runtime.CreateObject(name, parent)->AddComponent<T>();
  }
  void BuildPage() {
    // The scope stays open until the function returns, so the api and all control fields are
    // assigned while it is still alive.
    engine::Runtime::BuildScope scope(loop.runtime);
    engine::GameObject* object = loop.runtime.CreateObject("VerificationPage");
    page = object->AddComponent<VerificationPage>();
    page->PageID = Page_ID::VerificationPage;
    page->SetApi(api.get());
    page->_submitButton = Control<engine::ui::Button>("Submit", object);
    page->_uploadIdPictButton = Control<engine::ui::Button>("UploadId", object);
    page->_uploadSelfiePictButton = Control<engine::ui::Button>("UploadSelfie", object);
    page->_firstNameInputField = Control<engine::ui::InputField>("FirstName", object);
    page->_middleNameInputField = Control<engine::ui::InputField>("MiddleName", object);
    page->_lastNameInputField = Control<engine::ui::InputField>("LastName", object);
    page->_emailInputField = Control<engine::ui::InputField>("Email", object);
    page->_mobileNumberInputField = Control<engine::ui::InputField>("Mobile", object);
    page->_idNumberInputField = Control<engine::ui::InputField>("IdNumber", object);
    page->_birthDateDayDropdown = Control<engine::ui::Dropdown>("Day", object);
    page->_birthDateMonthDropdown = Control<engine::ui::Dropdown>("Month", object);
    page->_birthDateYearDropdown = Control<engine::ui::Dropdown>("Year", object);
    page->_mobileNumberExtensionDropdown = Control<engine::ui::Dropdown>("Prefix", object);
    page->_idTypeDropDown = Control<engine::ui::Dropdown>("IdType", object);
    page->_idPictRawImage = Control<engine::ui::Image>("IdPicture", object);
    page->_selfieRawPictImage = Control<engine::ui::Image>("SelfiePicture", object);
    // The loop takes the fields' addresses because it assigns to them. Each mark starts inactive,
    // so one found active later was switched on by the page.
    for (auto* mark : {&page->_emailErrorText, &page->_mobileNumberComplete, &page->_mobileNumberErrorText,
                       &page->_uploadedFileContainer}) {
      *mark = loop.runtime.CreateObject("mark", object);
      (*mark)->SetActive(false);
    }
  }

  // What the player does: types and leaves a field, picks a photo, presses submit.
  void Enter(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
    // Setting the text and leaving the field are separate events, and the page reacts to both
    // kinds: the wrong-length test shows that text alone is enough for the "complete" mark. One
    // Enter of an email leads to one availability request.
    field->SetText(text);
    field->onEndEdit.Invoke(text);
  }
  void Pick(Item item) {
    // The path has to be set before the press, because the press is what asks the picker for a
    // photo. The frames afterwards let the answer come through the main loop.
    picker->nextPath = picture.string();
    (item == Item::IDImage ? page->_uploadIdPictButton : page->_uploadSelfiePictButton)->Press();
    driver.Frames();
  }
  // Fills what a submit requires and leaves the middle name, the birth date and the ID type as
  // they are. The closing Drain answers the email and mobile checks, so the page knows their
  // results before a test submits. Those checks stay in the sent list; tests that look at later
  // requests call ClearSent first.
  void FillValidForm(const std::string& mobile = "712345678") {
    Enter(page->_firstNameInputField, "Amina");
    Enter(page->_lastNameInputField, "Otieno");
    Enter(page->_emailInputField, "amina@example.test");
    Enter(page->_mobileNumberInputField, mobile);
    Enter(page->_idNumberInputField, "29876543");
    Pick(Item::IDImage);
    Pick(Item::Selfie);
    http.Drain();
  }
  InformationWidget* Info() const { return UI_Manager::Instance()->GetWidget<InformationWidget>(); }
  // An empty result means that the widget does not exist or is not on, so comparing with "" checks
  // that no message is showing.
  std::string InfoText() const {
    InformationWidget* info = Info();
    if (!info || !info->IsOn()) return "";
    return info->_title->GetText() + ": " + info->_content->GetText();
  }
  bool LoadingShown() const {
    auto* loading = UI_Manager::Instance()->GetWidget<LoadingWidget>();
    return loading && loading->IsOn();
  }
  // Cuts the base URL off by its length, which relies on each request starting with the base set
  // in SetUp. What remains is the endpoint, such as "/userVerification".
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& r : http.Sent()) out.push_back(r.url.substr(std::string("https://dev.test/api").size()));
    return out;
  }

  GlobalSettings settings;
  http::FakeHttpClient http;
  FakeApiEnvironment env;
  std::unique_ptr<APIManager> api;
  std::shared_ptr<phone::FakeGalleryPicker> picker = std::make_shared<phone::FakeGalleryPicker>(phone::MainLoopPoster());
  std::filesystem::path picture;
  VerificationPage* page = nullptr;
};

std::vector<std::string> Texts(const engine::ui::Dropdown& d) {
  std::vector<std::string> out;
  for (const auto& o : d.options) out.push_back(o.text);
  return out;
}

TEST_F(VerificationTest, DropdownsHoldDaysMonthsYearsAndTheCountryPrefix) {
  const auto days = Texts(*page->_birthDateDayDropdown);
  ASSERT_EQ(days.size(), 31u);
  EXPECT_EQ(days.front(), "01");
  EXPECT_EQ(days.back(), "31");
  EXPECT_EQ(Texts(*page->_birthDateMonthDropdown).size(), 12u);
  const auto years = Texts(*page->_birthDateYearDropdown);
  // Both ends count: 2023 - 1930 + 1 = 94. An index is therefore the year minus 1930.
  ASSERT_EQ(years.size(), 94u);
  EXPECT_EQ(years.front(), "1930");
  EXPECT_EQ(years.back(), "2023");
  EXPECT_EQ(Texts(*page->_mobileNumberExtensionDropdown), std::vector<std::string>{"+254"});
}

// The steps build on each other: each one adds or corrects a single piece and keeps the earlier
// ones, so the message moves on to the next gap. An email without "@" gets a different message
// from an empty one, and a selfie without the ID photo still counts as missing.
TEST_F(VerificationTest, SubmitNamesTheFirstMissingPieceInOrder) {
  struct Step {
    std::function<void()> fill;
    std::string message;
  };
  const std::vector<Step> steps = {
      {[] {}, "First name can't be empty"},
      {[&] { Enter(page->_firstNameInputField, "Amina"); }, "Last name can't be empty"},
      {[&] { Enter(page->_lastNameInputField, "Otieno"); }, "Email can't be empty"},
      {[&] { Enter(page->_emailInputField, "amina.example.test"); }, "Email not valid"},
      {[&] { Enter(page->_emailInputField, "amina@example.test"); }, "Mobile number not valid"},
      {[&] { Enter(page->_mobileNumberInputField, "712345678"); }, "ID number can't be empty"},
      {[&] { Enter(page->_idNumberInputField, "29876543"); }, "Please Upload Selfie and ID"},
      {[&] { Pick(Item::Selfie); }, "Please Upload Selfie and ID"},
  };
  http.SetDefault(FakeReply::Ok("{}"));
  for (const Step& step : steps) {
    step.fill();
    // Takes away the message of the step before, so that a submit which shows nothing cannot pass
    // on old text.
    UI_Manager::Instance()->RemoveWidget(Widget_ID::Information);
    page->_submitButton->Press();
    driver.Frames();
    EXPECT_EQ(InfoText(), "Verification Failed: " + step.message);
  }
}

TEST_F(VerificationTest, TheFullRequestChainUploadsBothPhotosThenVerifies) {
  // Tells the two uploads apart by the file name in the body and gives each its own URL, so the
  // verify request below proves that neither photo lands in the other's field. All other requests,
  // the availability checks included, get a positive status.
  http.SetScript([](const http::Request& r) {
    if (r.url.ends_with("/uploadUserData"))
      return FakeReply::Ok(r.body.find("_id.jpg") != std::string::npos ? R"({"url":"https://files.test/id.jpg","success":true})"
                                                                        : R"({"url":"https://files.test/me.jpg","success":true})");
    return FakeReply::Ok(R"({"status":true})");
  });
  Enter(page->_middleNameInputField, "");
  // SetValue takes an index, not the shown text: day 4 is "05", month 10 is "11" and year 70 is
  // 1930 + 70 = 2000. The request joins them month first, as "11-05-2000".
  page->_birthDateDayDropdown->SetValue(4);
  page->_birthDateMonthDropdown->SetValue(10);
  page->_birthDateYearDropdown->SetValue(70);
  page->_idTypeDropDown->SetValue(1);
  FillValidForm();
  EXPECT_TRUE(page->_isEmailAvailable);
  EXPECT_TRUE(page->_isMobileNumberAvailable);
  EXPECT_TRUE(page->_uploadedFileContainer->ActiveSelf());
  EXPECT_EQ(page->_idPictRawImage->sprite, picture.string());

  // Drops the availability checks made while filling the form, so that indexes 0 to 2 below are
  // the requests of this submit.
  http.ClearSent();
  page->_submitButton->Press();
  // Checked before Drain, while the first upload is still unanswered: the overlay has to appear
  // with the press, not with the first reply.
  EXPECT_TRUE(LoadingShown());
  http.Drain();
  driver.Frames();
  ASSERT_EQ(Paths(), (std::vector<std::string>{"/uploadUserData", "/uploadUserData", "/userVerification"}));

  // The picked file is a BMP, so a JPEG start in the body shows that the page converts the picture
  // before sending it. The file name is the local player ID "P7" followed by the kind of photo.
  const auto upload = *http::JSONNode::Parse(http.Sent()[0].body);
  EXPECT_TRUE(upload["base64"].Value().starts_with("data:image/jpg;base64,/9j/"));  // a JPEG's first bytes
  EXPECT_EQ(upload["name"].Value(), "P7_id.jpg");
  EXPECT_EQ(upload["size"].Value(), "0");
  EXPECT_EQ((*http::JSONNode::Parse(http.Sent()[1].body))["name"].Value(), "P7_selfie.jpg");

  const auto verify = *http::JSONNode::Parse(http.Sent()[2].body);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"id_type", "passport"},          {"id_number", "29876543"},       {"url", "https://files.test/id.jpg"},
      {"selfie", "https://files.test/me.jpg"}, {"fullname", "Amina Otieno"}, {"email", "amina@example.test"},
      {"dateOfBirth", "11-05-2000"},    {"mobile", "+254712345678"}};
  // Comparing by position checks the order of the fields as well as their values. The assertion
  // inside the loop stops the test before keys[i] could read past the end.
  const auto keys = verify.Keys();
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_LT(i, keys.size());
    EXPECT_EQ(keys[i], expected[i].first);
    EXPECT_EQ(verify[expected[i].first].Value(), expected[i].second);
  }
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(InfoText(), "Account is Verified: Data has been successfuly uploaded");

  // Ok shuts the global chat down and starts the client again.
  auto* chatObject = loop.runtime.CreateObject("GlobalChat");
  // Puts a chat manager in place so that pressing Ok has one to remove; without it the last check
  // would hold even if Ok did nothing to the chat.
  RtcChannelChatManager::Instance()->globalChatManager = chatObject->AddComponent<LumoraRtcChatManager>();
  Info()->_okButton->Press();
  driver.Frames(3);
  EXPECT_EQ(loop.runtime.ActiveScene().BuildIndex(), 0);
  EXPECT_FALSE(RtcChannelChatManager::Instance()->globalChatManager);
}

// The first upload's failure has to end the chain: only one request goes out, with neither the
// second photo nor the verify after it. The reply's body becomes the reason shown to the player.
TEST_F(VerificationTest, AFailedUploadClosesTheOverlayAndSaysWhy) {
  http.SetScript([](const http::Request& r) {
    if (r.url.ends_with("/uploadUserData")) return FakeReply::Status(413, "picture too large");
    return FakeReply::Ok(R"({"status":true})");
  });
  FillValidForm();
  // Starts after the form is filled, so only log lines from the submit can satisfy the check.
  dflog::Capture capture;
  http.ClearSent();
  page->_submitButton->Press();
  http.Drain();
  driver.Frames();
  EXPECT_EQ(Paths(), std::vector<std::string>{"/uploadUserData"});
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "upload failed"));
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(InfoText(), "Verification Failed: picture too large");
}

// Runs the chain twice, losing the connection at the upload in the first round and at the final
// verify in the second. Both have to close the overlay and give the same message.
TEST_F(VerificationTest, ALostConnectionDuringTheUploadOrTheVerifySaysSo) {
  for (const char* lost : {"/uploadUserData", "/userVerification"}) {
    SCOPED_TRACE(lost);
    http.SetScript([lost](const http::Request& r) {
      if (r.url.ends_with(lost)) return FakeReply::Failure(http::RequestState::Error, "Couldn't connect to server");
      if (r.url.ends_with("/uploadUserData")) return FakeReply::Ok(R"({"url":"https://files.test/a.jpg","success":true})");
      return FakeReply::Ok(R"({"status":true})");
    });
    FillValidForm();
    page->_submitButton->Press();
    // Replies and frames take turns, so that a follow-up request started by either one is answered
    // in a later round.
    for (int i = 0; i < 4; ++i) {
      http.Drain();
      driver.Frames();
    }
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(InfoText(), "Verification Failed: Failed connect to backend server") << "outside the splash too";
    if (Info()) Info()->_okButton->Press();
    driver.Frames();
  }
}

// The numbers have eight and ten digits, one short of and one over the nine that the other tests
// use. The fill's own requests are cleared first, then the number is entered once more by itself:
// no check goes out, and the submit sends nothing and shows no message.
TEST_F(VerificationTest, AMobileNumberOfTheWrongLengthIsNeitherCheckedNorSubmitted) {
  http.SetDefault(FakeReply::Ok(R"({"status":true})"));
  for (const std::string number : {"71234567", "7123456789"}) {
    SCOPED_TRACE(number);
    FillValidForm(number);
    EXPECT_FALSE(page->_mobileNumberComplete->ActiveSelf());
    http.ClearSent();
    Enter(page->_mobileNumberInputField, number);
    http.Drain();
    EXPECT_TRUE(http.Sent().empty());
    page->_submitButton->Press();
    http.Drain();
    driver.Frames();
    EXPECT_TRUE(http.Sent().empty());
    EXPECT_EQ(InfoText(), "");
  }
  // Only the text is set here, without leaving the field, so the mark has to follow the typing
  // itself.
  page->_mobileNumberInputField->SetText("712345678");
  EXPECT_TRUE(page->_mobileNumberComplete->ActiveSelf());
}

TEST_F(VerificationTest, AvailabilityAnswersCountOnlyForTheTextTheyWereAskedFor) {
  // The first address is taken but its answer comes late, after the player typed another.
  http.Queue(FakeReply{http::RequestState::Finished, 409, "taken", {}, 3});
  // Queued replies go to requests in the order sent, so this one belongs to the second address and
  // arrives before the late 409. If the page applied that 409 to the text now in the field, the
  // address would turn unavailable and the error would show.
  http.Queue(FakeReply::Ok(R"({"status":true})"));
  Enter(page->_emailInputField, "old@example.test");
  Enter(page->_emailInputField, "new@");  // an "@" with nothing after it still goes to the server
  http.Drain();
  ASSERT_EQ(http.Sent().size(), 2u);
  EXPECT_NE(http.Sent()[1].body.find("\"email\":\"new@\""), std::string::npos);
  EXPECT_TRUE(page->_isEmailAvailable);
  EXPECT_FALSE(page->_emailErrorText->ActiveSelf());
}

TEST_F(VerificationTest, ATakenNumberShowsItsErrorText) {
  http.Queue(FakeReply::Status(409, "taken"));
  Enter(page->_mobileNumberInputField, "712345678");
  http.Drain();
  EXPECT_FALSE(page->_isMobileNumberAvailable);
  EXPECT_TRUE(page->_mobileNumberErrorText->ActiveSelf());
  EXPECT_NE(http.Last().body.find("\"mobile\":\"+254712345678\""), std::string::npos);
}

// Joining three parts with blanks would give two in a row when the middle name is empty; the name
// must then have just one.
TEST_F(VerificationTest, AnEmptyMiddleNameLeavesOneBlank) {
  Enter(page->_firstNameInputField, "Amina");
  Enter(page->_lastNameInputField, "Otieno");
  EXPECT_EQ(page->FullName(), "Amina Otieno");
  Enter(page->_middleNameInputField, "Wanjiru");
  EXPECT_EQ(page->FullName(), "Amina Wanjiru Otieno");
}

}  // namespace
