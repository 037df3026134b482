#include "platform/phone/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"

namespace phone {
namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
  const auto path = (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
  std::ofstream(path) << text;
  return path;
}

TEST(Config, ReadsKeyValueLinesAndSkipsComments) {
  const auto path = WriteFile("df_config_ok.ini", "# mail\nmail.host = smtp.example.com\n\nmail.port=2525\nmail.starttls = off\n");
  std::string error;
  const auto config = Config::LoadFile(path, &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->GetOr("mail.host", ""), "smtp.example.com");
  EXPECT_EQ(config->GetInt("mail.port", 587), 2525);
  EXPECT_FALSE(config->GetBool("mail.starttls", true));
  EXPECT_FALSE(config->Get("mail.user"));
  std::filesystem::remove(path);
}

TEST(Config, AMalformedLineCostsOnlyThatLineAndIsNamedWithItsNumber) {
  const auto path = WriteFile("df_config_bad.ini", "mail.host = a\njust words\n= no key\nmail.port = 2525\n");
  std::string error;
  dflog::Capture capture;
  const auto config = Config::LoadFile(path, &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->GetOr("mail.host", ""), "a");
  EXPECT_EQ(config->GetInt("mail.port", 587), 2525) << "the lines after the bad ones still count";
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, ":2: expected key = value"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, ":3: expected key = value"));
  std::filesystem::remove(path);
}

TEST(Config, AWholeNumberOutOfRangeIsRefusedByName) {
  Config config;
  for (const char* text : {"99999999999", "-99999999999", "1e300", "12abc"}) {
    SCOPED_TRACE(text);
    config.Set("errorlog.timeout", text);
    dflog::Capture capture;
    EXPECT_EQ(config.GetInt("errorlog.timeout", 5), 5);
    EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "setting errorlog.timeout is not a whole number"));
  }
}

TEST(Config, AMissingFileIsEmpty) {
  std::string error;
  const auto config = Config::LoadFile("/nonexistent/df.ini", &error);
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->Get("mail.host"));
}

TEST(Config, TheEnvironmentOverridesTheFile) {
  Config config;
  config.Set("push.app_id", "from-file");
  ::setenv("DF_PUSH_APP_ID", "from-env", 1);
  EXPECT_EQ(Config::EnvironmentName("push.app_id"), "DF_PUSH_APP_ID");
  EXPECT_EQ(config.GetOr("push.app_id", ""), "from-env");
  ::unsetenv("DF_PUSH_APP_ID");
  EXPECT_EQ(config.GetOr("push.app_id", ""), "from-file");
}

TEST(Config, SecretValuesAreRedactedFromTheLog) {
  dflog::Capture capture;
  Config config;
  config.Set("mail.password", "hunter2-secret");
  ::setenv("DF_ERRLOG_API_KEY", "0A1B2C3D-0000-1111-2222-333344445555", 1);
  ASSERT_TRUE(config.Get("errlog.api_key"));
  ::unsetenv("DF_ERRLOG_API_KEY");
  dflog::Error("login with hunter2-secret and 0A1B2C3D-0000-1111-2222-333344445555");
  EXPECT_FALSE(capture.Contains("hunter2-secret"));
  EXPECT_FALSE(capture.Contains("0A1B2C3D"));
  EXPECT_TRUE(Config::IsSecretKey("mail.password"));
  EXPECT_FALSE(Config::IsSecretKey("mail.host"));
}

}  // namespace
}  // namespace phone
