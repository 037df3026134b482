#include "platform/phone/desktop_phone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace phone {
namespace {

Config ContentConfig() {
  Config config;
  const char* dir = std::getenv("DF_CONTENT_DIR");
  config.Set("content.dir", dir ? dir : "content");
  return config;
}

TEST(DesktopPhone, WithoutAMailAccountTheMailClientIsNotConfigured) {
  engine::MainThreadQueue mainLoop;
  PhoneServices phone = MakeDesktopPhone(ContentConfig(), PostTo(mainLoop));
  EXPECT_FALSE(phone.mail->Configured());
  std::optional<MailResult> result;
  phone.mail->Send({"a@example.test", "b@example.test", "Log", "body", {}}, [&](MailResult r) { result = r; });
  mainLoop.Drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, MailStatus::NotConfigured);
}

TEST(DesktopPhone, LoadsTheShippedLanguagesAndRefusesNonWebLinks) {
  engine::MainThreadQueue mainLoop;
  PhoneServices phone = MakeDesktopPhone(ContentConfig(), PostTo(mainLoop));
  ASSERT_GE(phone.localization->AvailableLanguages().size(), 2u);
  EXPECT_EQ(phone.localization->Text("Widget.Loading.UploadID"), "Uploading your ID...");
  EXPECT_FALSE(phone.links->Open("file:///etc/passwd"));
}

TEST(DesktopPhone, MissingLocalisationDataShowsKeys) {
  engine::MainThreadQueue mainLoop;
  // The environment's DF_CONTENT_DIR is the "content.dir" setting and wins over the file.
  const char* saved = std::getenv("DF_CONTENT_DIR");
  const std::string restore = saved ? saved : "";
  ::setenv("DF_CONTENT_DIR", "/nonexistent", 1);
  PhoneServices phone = MakeDesktopPhone(Config{}, PostTo(mainLoop));
  if (saved) ::setenv("DF_CONTENT_DIR", restore.c_str(), 1); else ::unsetenv("DF_CONTENT_DIR");
  EXPECT_EQ(phone.localization->Text("Widget.Loading.UploadID"), "Widget.Loading.UploadID");
}

}  // namespace
}  // namespace phone
