/*
 * Checks the settings record both as a plain value and as the shared instance: its defaults,
 * loading from a file, initialisation with its listeners, and the country lookups. The fixture
 * resets the shared instance around each test, so settings installed by one test do not reach the
 * next. Tests that need a particular file write it to a scratch path in the temporary directory,
 * and those that add a listener to the static completion event remove it again themselves.
 */
#include "client/api/global_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/api/api.h"
#include "platform/log/log.h"

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override { GlobalSettings::ResetInstance(); }
  void TearDown() override {
    GlobalSettings::ResetInstance();
    // Tests that wrote no file pass through here too: removing a path that does not exist returns
    // false and does not throw.
    std::filesystem::remove(scratch);
  }
  std::string Write(const std::string& text) {
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before its path is handed to a reader.
    std::ofstream(scratch) << text;
    return scratch;
  }
  // The running test's name is part of the file name, so tests with different names do not share a
  // scratch file.
  std::string scratch = (std::filesystem::temp_directory_path() /
                         ("df_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                          ".json"))
                            .string();
};

TEST_F(Settings, BeforeAnythingIsLoadedTheRecordIsTheDevelopmentDefault) {
  const GlobalSettings& s = GlobalSettings::Instance();
  EXPECT_EQ(s.server, GlobalSettings::BACKEND::DEV);
  EXPECT_EQ(s.activeObserver, GlobalSettings::Deployment::None);
  EXPECT_TRUE(s.GetCountryCodes().empty());
  EXPECT_EQ(s.GetThemeZoneLabel("Kenya"), "Default");
}

TEST_F(Settings, TheShippedFileFitsTheRecordAndHoldsBothEnvironments) {
  std::string error;
  auto s = GlobalSettings::Load(GlobalSettings::DefaultFilePath(), &error);
  // An ASSERT, since the lines below dereference the result and must not run when the load failed.
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->DEV_SERVER_BASEURL.ends_with("/api"));
  EXPECT_TRUE(s->PROD_SERVER_BASEURL.ends_with("/api"));
  EXPECT_NE(s->DEV_SERVER_BASEURL, s->PROD_SERVER_BASEURL);
  EXPECT_TRUE(s->PROD_PORTAL_BASEURL.ends_with("/player"));
  EXPECT_TRUE(s->DEV_WEB_BASEURL.ends_with("/web"));
  EXPECT_EQ(s->playerLoginPage, s->PROD_PORTAL_BASEURL + "/login");
  EXPECT_EQ(s->devAppId.size(), 36u);
  EXPECT_EQ(s->devAppId, s->prodAppId);
  EXPECT_NE(s->tournament_devAppId, s->tournament_prodAppId);
  EXPECT_EQ(s->wassengerToken.size(), 80u);
  EXPECT_EQ(s->iceServerUsername.size(), 8u);
  EXPECT_EQ(s->iceServerPassword.size(), 8u);

  const API dev(API::Server::DEV, *s), prod(API::Server::PROD, *s);
  // The path is joined to the base address as it stands, so a base ending in "/api" gives an
  // address ending in "/api/players".
  EXPECT_EQ(dev.GetFullURL("/players"), s->DEV_SERVER_BASEURL + "/players");
  EXPECT_EQ(prod.GetFullURL("/getBetAvailability?gameId="), s->PROD_SERVER_BASEURL + "/getBetAvailability?gameId=");
  EXPECT_EQ(prod.WebPortal, s->PROD_PORTAL_BASEURL);
  EXPECT_EQ(dev.Player, s->playerLoginPage) << "the log-in page is always the production one";
}

TEST_F(Settings, InitializeChoosesTheLastMatchingObserverAndTellsItsListeners) {
  const std::string path = Write(R"({"activeObserver":2,"observerHosts":[
      {"Deployment":2,"host":"http://first"},{"Deployment":3,"host":"http://other"},{"Deployment":2,"host":"http://last"}],
      "loadObjectsAddress":["Chat","Push"]})");
  int raised = 0;
  // The listener holds a reference to a local while the event is static, so it has to be removed
  // before the test returns.
  const auto id = GlobalSettings::OnInitializeComplete.AddListener([&] { ++raised; });
  std::vector<std::string> created;
  EXPECT_TRUE(GlobalSettings::Initialize(path, "v7", [&](const std::string& a) { created.push_back(a); }));
  GlobalSettings::OnInitializeComplete.RemoveListener(id);
  EXPECT_EQ(GlobalSettings::Instance().ActiveObserverHost(), "http://last");
  EXPECT_EQ(created, (std::vector<std::string>{"Chat", "Push"}));
  EXPECT_EQ(raised, 1);
}

TEST_F(Settings, AMissingOrBadFileIsLoggedAndRaisesNothing) {
  for (const std::string& path : {std::string("/nonexistent/global_settings.json"), Write(R"({"server":"PROD?"})"),
                                  Write("not json")}) {
    SCOPED_TRACE(path);
    dflog::Capture log;
    int raised = 0;
    const auto id = GlobalSettings::OnInitializeComplete.AddListener([&] { ++raised; });
    EXPECT_FALSE(GlobalSettings::Initialize(path, "v7"));
    GlobalSettings::OnInitializeComplete.RemoveListener(id);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.Contains(dflog::Level::Error, "GlobalSettings not found"));
    EXPECT_EQ(GlobalSettings::Instance().server, GlobalSettings::BACKEND::DEV);
  }
}

TEST_F(Settings, CountryHelpersReadTheFirstMatchingEntry) {
  GlobalSettings s;
  // Kenya is listed twice on purpose of the lookups below: a search by name gives the first
  // entry's "+254", while the full list of codes keeps both "+254" and "+999".
  s.waLocals = {{"Kenya", "KES", "KenyaTheme", "link-ke", "254"}, {"Kenya", "KES", "Other", "link-2", "999"},
                {"Ghana", "GHS", "Default", "", "233"}};
  EXPECT_EQ(s.GetCountryCode("Kenya"), "+254");
  EXPECT_EQ(s.GetCountryCode("Peru"), "");
  EXPECT_EQ(s.GetWALocal("Kenya"), "link-ke");
  EXPECT_EQ(s.GetWALocal("Peru"), "");
  EXPECT_EQ(s.GetCountryCodes(), (std::vector<std::string>{"+254", "+999", "+233"}));
  EXPECT_EQ(s.GetThemeZoneLabel("Kenya"), "KenyaTheme");
  EXPECT_EQ(s.GetThemeZoneLabel("Peru"), "Default");
  // With this flag off the default zone wins even over a country's own theme, so Kenya gives
  // "Zone9" and not "KenyaTheme".
  s._ignoreDefaultZone = false;
  s.defaultZone = "Zone9";
  EXPECT_EQ(s.GetThemeZoneLabel("Kenya"), "Zone9");
}

TEST_F(Settings, ReferencesToTheSharedRecordSurviveANewOne) {
  // Taken before SetInstance and read after it: the check holds only if the new values reach the
  // object this reference already names.
  const GlobalSettings& held = GlobalSettings::Instance();
  GlobalSettings prod;
  prod.server = GlobalSettings::BACKEND::PROD;
  GlobalSettings::SetInstance(prod);
  EXPECT_EQ(held.server, GlobalSettings::BACKEND::PROD);
}

}  // namespace
