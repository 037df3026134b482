/*
 * Gives language tests a fixed package and no stored choice, and undoes both afterwards. The
 * manager is not created here; a test calls AddManager when it needs one.
 */
#pragma once
// A language package of three languages and a clean stored choice for each test.

#include <gtest/gtest.h>

#include <memory>

#include "client/phone_services/lumora_language_manager.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StoredSettings::Default().DeleteKey("language");
    phone::LocalizationData data;
    // Order matters: the position is the language index, so 0 is "en" and 1 is "sw". "fr" is
    // listed without texts of its own.
    data.languages = {{"en", "English"}, {"sw", "Kiswahili"}, {"fr", "Français"}};
    data.texts["en"] = {{"Rules", "INTRO: Welcome all RULES: Play fair"}, {"Hello", "Hello"}};
    data.texts["sw"] = {{"Rules", "INTRO: Karibu wote RULES: Cheza kwa haki"}, {"Hello", "Habari"}};
    LumoraLanguageManager::InstallPackage(std::make_shared<phone::Localization>(data));
  }
  void TearDown() override {
    engine::StoredSettings::Default().DeleteKey("language");
    // The package is installed statically and would otherwise reach the next test.
    LumoraLanguageManager::InstallPackage(nullptr);
  }

  LumoraLanguageManager* AddManager() {
    return loop_.runtime.CreateObject("Language")->AddComponent<LumoraLanguageManager>();
  }

  engine::FakeLoop loop_;
};
