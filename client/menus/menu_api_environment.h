#pragma once
// The API client's environment in the client: pop-ups and the loading overlay go to
// the standard widgets, game states to the hub, the session to the player settings
// (the password to protected storage), and timers run as routines of a host.

#include "client/api/api_environment.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class MenuApiEnvironment : public ApiEnvironment {
 public:
  explicit MenuApiEnvironment(engine::Component& host) : host_(&host) {}

  void ShowInformation(InformationBox box) override;
  void RemoveInformation() override;
  void ShowLoading(const std::string& key, LoadingType type, const std::string& tag) override;
  void RemoveLoading(const std::string& tag) override;
  void ForceCloseLoading() override;
  void ClearWidgets() override;
  bool IsNoInternetShowing() const override;
  void OpenLoginPage() override;
  std::string ActiveSceneName() const override;

  int CurrentGameState() const override;
  void SetGameState(int state) override;
  void LogOutOnNextLoginState() override;

  std::string StoredUserName() const override;
  std::string StoredPassword() const override;
  std::string StoredPushToken() const override;
  bool StoredGuest() const override;
  int LoginCount() const override;
  void StoreLogin(const std::string& userName, const std::string& password) override;
  void StoreCountry(const std::string& country) override;
  void StoreOffline(bool offline) override;

  std::string LocalPlayerId() const override;
  std::string CurrentMatchId() const override;
  std::string CurrentRoomName() const override;

  bool AssetsDownloaded() const override;
  void WhenAssetsDownloaded(std::function<void()> then) override;

  void SubscribeTopic(const std::string& eventName) override;
  void After(double seconds, std::function<void()> then) override;
  std::string PersistentDataPath() const override;

 private:
  engine::Ref<engine::Component> host_;
};
