#pragma once
// The API client's environment on the engine: the session lives in the engine's
// stored settings (the password in the one protected storage, shared with the player
// settings), timers are the client's timers (kept across scene loads), and pop-ups
// go to the log until the menus take them over.

#include <memory>

#include "client/api/api_environment.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"

class EngineApiEnvironment : public ApiEnvironment {
 public:
  // Stored settings keys of the session.
  static constexpr const char* kUserName = "pID";
  static constexpr const char* kPassword = "Password";
  static constexpr const char* kLoginCount = "LoginCount";
  static constexpr const char* kGuest = "Guest";
  static constexpr const char* kCountry = "country";
  static constexpr const char* kOffline = "Offline";
  static constexpr const char* kPushToken = "fcmtoken";

  explicit EngineApiEnvironment(engine::StoredSettings& settings = engine::StoredSettings::Default());

  void ShowInformation(InformationBox box) override;

  std::string StoredUserName() const override;
  std::string StoredPassword() const override;
  std::string StoredPushToken() const override;
  bool StoredGuest() const override;
  int LoginCount() const override;
  void StoreLogin(const std::string& userName, const std::string& password) override;
  void StoreCountry(const std::string& country) override;
  void StoreOffline(bool offline) override;

  void After(double seconds, std::function<void()> then) override;
  std::string PersistentDataPath() const override;

 private:
  engine::StoredSettings& settings_;
  engine::ProtectedStorage& Protected() const;
};
