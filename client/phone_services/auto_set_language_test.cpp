/*
 * Drives AutoSetLanguage with a scripted geolocation source and an overlay that records its calls.
 * A detector's request stays pending until the test calls Answer, so the tests choose whether the
 * answer comes in time, late or after the detector is gone. Results are read from the stored
 * "language" key and from the overlay's call list.
 */
#include "client/phone_services/auto_set_language.h"

#include "client/phone_services/language_test_support.h"
#include "platform/log/log.h"

namespace {

class FakeGeoLocation : public GeoLocationSource {
 public:
  void Get(const std::string& url, Done done) override {
    urls.push_back(url);
    pending.push_back(std::move(done));
  }
  void Answer(std::optional<std::string> body) {
    // The callback is taken off the list before it runs, so a new request made from inside it
    // would not disturb the list. At least one request must be pending.
    auto done = std::move(pending.front());
    pending.erase(pending.begin());
    done(std::move(body));
  }
  std::vector<std::string> urls;
  std::vector<Done> pending;
};

class FakeOverlay : public LoadingOverlay {
 public:
  void Add(const std::string& message, LoadingType type, const std::string& identifier) override {
    // The whole call is kept as one string, so a test can compare order and arguments together;
    // the loading type appears as its number.
    calls.push_back("add " + message + " " + std::to_string(static_cast<int>(type)) + " " + identifier);
    open = true;
  }
  void Remove(const std::string& identifier) override {
    calls.push_back("remove " + identifier);
    open = false;
  }
  std::vector<std::string> calls;
  bool open = false;
};

class AutoSetLanguageTest : public LanguageTest {
 protected:
  void SetUp() override {
    // The base set-up clears the stored language and installs the package before the manager is
    // added.
    LanguageTest::SetUp();
    AutoSetLanguage::SetGeoLocationSource(geo_);
    AutoSetLanguage::SetLoadingOverlay(overlay_);
    AddManager();
  }
  void TearDown() override {
    // The source and overlay live in statics that outlast the fixture, so they are taken out again
    // for the next test.
    AutoSetLanguage::SetGeoLocationSource(nullptr);
    AutoSetLanguage::SetLoadingOverlay(nullptr);
    LanguageTest::TearDown();
  }
  AutoSetLanguage* AddDetector() {
    // The scope lets the fields be filled in before Awake runs; Awake already needs the address
    // for its request.
    engine::Runtime::BuildScope scope(loop_.runtime);
    auto* detector = loop_.runtime.CreateObject("AutoSetLanguage")->AddComponent<AutoSetLanguage>();
    detector->_geoLocationApiUrl = "https://geo.example.test/json";
    detector->_swahliiCountryCode = {"KE", "TZ", "UG"};
    detector->_timeoutSeconds = 5;
    return detector;
  }

  std::shared_ptr<FakeGeoLocation> geo_ = std::make_shared<FakeGeoLocation>();
  std::shared_ptr<FakeOverlay> overlay_ = std::make_shared<FakeOverlay>();
};

TEST_F(AutoSetLanguageTest, TheAnswerChoosesTheLanguageAndAlwaysClosesTheOverlay) {
  struct Case {
    const char* name;
    std::optional<std::string> body;
    std::string stored;  // "" = no choice made
  };
  // An answer with a readable country stores a language, even when the country is empty or
  // unlisted. An unreadable answer stores none, so a later start can ask again.
  const Case cases[] = {
      {"listed country", R"({"ip":"1.2.3.4","country":"TZ"})", "sw"},
      {"other country", R"({"ip":"1.2.3.4","country":"DE"})", "en"},
      {"empty country", R"({"ip":"1.2.3.4","country":""})", "en"},
      {"lower-case code", R"({"ip":"1.2.3.4","country":"ke"})", "en"},
      {"not JSON", "<html>rate limited</html>", ""},
      {"country not text", R"({"country":7})", ""},
      {"no answer", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A language stored by the previous row would make the next detector destroy itself without
    // asking.
    engine::StoredSettings::Default().DeleteKey("language");
    overlay_->calls.clear();
    AutoSetLanguage* detector = AddDetector();
    ASSERT_EQ(geo_->pending.size(), 1u);
    EXPECT_EQ(geo_->urls.back(), "https://geo.example.test/json");
    EXPECT_TRUE(overlay_->open);
    geo_->Answer(c.body);
    EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), c.stored);
    EXPECT_EQ(overlay_->calls, (std::vector<std::string>{"add Checking country... 0 detect-country", "remove detect-country"}));
    // The old detector has to be gone before the next row, since a live instance blocks a new one.
    loop_.runtime.Destroy(&detector->Owner());
    loop_.Frame();
  }
}

TEST_F(AutoSetLanguageTest, NoAnswerInTimeClosesTheOverlayAndALateAnswerIsIgnored) {
  AddDetector();
  // Four one-second frames stay below the five-second limit; the two that follow pass it.
  loop_.Frames(4, 1.0);
  EXPECT_TRUE(overlay_->open);
  loop_.Frames(2, 1.0);
  EXPECT_FALSE(overlay_->open);
  geo_->Answer(R"({"country":"KE"})");
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "");
  // One add and one remove: the late answer does not close the overlay a second time.
  EXPECT_EQ(overlay_->calls.size(), 2u);
}

TEST_F(AutoSetLanguageTest, AStoredChoiceOrASecondDetectorAsksNothing) {
  AddDetector();
  AddDetector();
  loop_.Frame();
  EXPECT_EQ(geo_->pending.size(), 1u) << "a second detector must not ask again";
  geo_->Answer(R"({"country":"UG"})");
  loop_.Frame();
  EXPECT_EQ(AutoSetLanguage::Instance(), loop_.runtime.FindFirstObjectOfType<AutoSetLanguage>());

  // The stored "sw" now stops this detector, whether or not the first one is still alive.
  AddDetector();
  loop_.Frame();
  EXPECT_EQ(geo_->urls.size(), 1u) << "a stored choice means no detection";
}

TEST_F(AutoSetLanguageTest, AnAnswerAfterTheDetectorIsGoneIsHarmless) {
  AutoSetLanguage* detector = AddDetector();
  loop_.runtime.Destroy(&detector->Owner());
  loop_.Frame();
  // Destroying the detector while it waits closes the overlay through OnDestroy.
  EXPECT_FALSE(overlay_->open);
  geo_->Answer(R"({"country":"KE"})");
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "");
}

}  // namespace
