/*
 * Installs the desktop phone and checks through the client services that its parts arrived: a
 * change of language yields Swahili texts, and a web view given a file address logs the refusal.
 */
#include "client/phone_services/platform_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/phone_services/lumora_language_manager.h"
#include "client/phone_services/open_hyperlinks.h"
#include "client/phone_services/web_view.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

TEST(InstallPlatformServices, TheClientServicesUseTheDesktopPhone) {
  engine::FakeLoop loop;
  engine::MainThreadQueue mainLoop;
  // Starts without a stored choice, whatever an earlier run left behind.
  engine::StoredSettings::Default().DeleteKey("language");
  phone::Config config;
  config.Set("links.opener", "/nonexistent/opener");
  phone::PhoneServices desktop = phone::MakeDesktopPhone(config, phone::PostTo(mainLoop));
  InstallPlatformServices(desktop);

  LumoraLanguageManager::ChangeLanguage(1);
  EXPECT_EQ(Localize("Widget.Loading.UploadID"), "Tunapakia kitambulisho chako...");
  EXPECT_EQ(LumoraLanguageManager::GetCurrentNativeName(), "Kiswahili");

  dflog::Capture capture;
  auto* view = loop.runtime.CreateObject("WebView")->AddComponent<WebView>();
  view->url = "file:///etc/passwd";
  view->ShowUrlPopupDefault();
  // The desktop phone was told to post to this queue, so what it posted runs here, before the log
  // is read.
  mainLoop.Drain();
  EXPECT_TRUE(capture.Contains("Fail to open WebView. Error:not an http or https address"));

  // The stored language and these static slots outlast the test and would otherwise carry over
  // into later ones.
  engine::StoredSettings::Default().DeleteKey("language");
  LumoraLanguageManager::InstallPackage(nullptr);
  WebView::SetBackend(nullptr);
  OpenHyperlinks::SetLinkOpener(nullptr);
}

}  // namespace
