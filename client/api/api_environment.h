#pragma once
// What the API client needs of the rest of the client: pop-ups and the loading
// overlay, game states, the stored player settings, the device, the content
// download, push topics and timers on the main loop. The defaults do nothing,
// so a headless run or a test overrides only what it looks at.

#include <functional>
#include <string>

#include "client/services/loading_type.h"

// Game-state numbers the session moves to (shared with room members).
namespace api_state {
inline constexpr int MAIN_MENU = 1;
inline constexpr int INGAME = 6;
inline constexpr int TUTORIAL = 30;
inline constexpr int TAVRINLOGIN = 51;
inline constexpr int LOGINCOMPLETE = 82;
}  // namespace api_state

struct InformationBox {
  std::string title, text, button;
  std::function<void()> onButton;  // may be empty
};


class ApiEnvironment {
 public:
  virtual ~ApiEnvironment() = default;

  // Pop-ups and the loading overlay.
  virtual void ShowInformation(InformationBox) {}
  virtual void RemoveInformation() {}
  virtual void ShowLoading(const std::string& /*key*/, LoadingType, const std::string& /*tag*/) {}
  virtual void RemoveLoading(const std::string& /*tag*/) {}
  virtual void ForceCloseLoading() {}
  virtual void ClearWidgets() {}
  virtual bool IsNoInternetShowing() const { return false; }
  virtual void OpenLoginPage() {}
  virtual std::string ActiveSceneName() const { return "Splash"; }

  // Game states; the log-out runs when TAVRINLOGIN is next set after this call.
  virtual int CurrentGameState() const { return 39; }
  virtual void SetGameState(int) {}
  virtual void LogOutOnNextLoginState() {}
  // Runs `handler` each time the game state changes to `state`.
  virtual void OnGameState(int /*state*/, std::function<void()> /*handler*/) {}

  // Stored player settings (the password lives in protected storage).
  virtual std::string StoredUserName() const { return ""; }
  virtual std::string StoredPassword() const { return ""; }
  virtual std::string StoredPushToken() const { return ""; }
  virtual bool StoredGuest() const { return false; }
  virtual int LoginCount() const { return 0; }
  // Stores the name and password, adds one to the log-in count, clears the guest flag.
  virtual void StoreLogin(const std::string& /*userName*/, const std::string& /*password*/) {}
  virtual void StoreCountry(const std::string&) {}
  virtual void StoreOffline(bool) {}

  // The match in hand and the local player, for match calls.
  virtual std::string LocalPlayerId() const { return StoredUserName(); }
  virtual std::string CurrentMatchId() const { return ""; }
  virtual std::string CurrentRoomName() const { return ""; }

  // Device and content.
  virtual std::string DeviceUniqueId() const { return ""; }
  virtual int BuildCode() const { return 0; }
  virtual bool AssetsDownloaded() const { return true; }
  virtual void WhenAssetsDownloaded(std::function<void()> then) { then(); }

  // Services.
  virtual void SubscribeTopic(const std::string&) {}
  virtual void RecordErrorLogValue(const std::string& /*name*/, const std::string& /*value*/) {}
  // Runs `then` on the main loop after `seconds`.
  virtual void After(double /*seconds*/, std::function<void()> /*then*/) {}
  // Where the session's files live (the data store adds "data/").
  virtual std::string PersistentDataPath() const { return "."; }
};
