#pragma once
// Keeps the wallet item fresh on the main menu, asks the app-distribution
// service for a newer build every few seconds until a match is played, and
// knows when the application is quitting.

#include <functional>

#include "client/api/api_environment.h"
#include "client/api/api_records.h"
#include "client/services/client_context.h"
#include "platform/engine/component.h"

class AppHandler : public engine::Component {
 public:
  struct State {
    bool IsQuitting = false;
  };
  static inline bool& IsQuitting = ClientContext::Part<State>().IsQuitting;
  static constexpr double kUpdateCheckSeconds = 3;

  // What it asks of its neighbours (set by whoever creates it).
  ApiEnvironment* environment = nullptr;                  // the game states
  std::function<void(Callback::ItemType)> updateItem;     // the menus' user item
  std::function<void()> checkForNewRelease;               // the app-distribution service
  std::function<void(const std::string&)> openBrowser;    // the system browser

  void OnMainMenu();
  // False once the match-play state has been seen: the checks then stop for good.
  bool CheckForUpdate();
  void GoToHomepage();

 protected:
  void Awake() override;
  void Start() override;   // the first check
  void Update() override;  // the later ones
  void OnEnable() override { IsQuitting = false; }
  void OnApplicationQuit() override { IsQuitting = true; }

 private:
  bool checking_ = true;
  double sinceCheck_ = 0;
};
