#pragma once
// The long-lived manager of the match in hand: it keeps the recent match and stores
// it on the phone so an unfinished match can be resumed, loads scenes, logs the
// player out, and keeps the rules, formations and theme label that carry from the
// menus into a match.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/match/match_records.h"
#include "client/services/client_context.h"
#include "client/services/singleton.h"
#include "platform/engine/runtime.h"

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr std::string_view kObjectName = "GameManager";
  enum class ActiveScene { MainMenu = 0, InGameScene = 1, Tournament = 2, League = 3 };
  using RecetMatch = ::RecetMatch;

  RecetMatch recentMatch;
  std::string saveZone;
  std::string currency;
  bool _logout = false;
  ActiveScene activeScene = ActiveScene::MainMenu;
  bool rematch = false;
  std::vector<std::string> Levels;
  float BackgroundTimeout = 60;
  MatchType SelectedMatch = MatchType::none;
  struct State {
    int selectedFormation = 1;  // Balance: a formation the picker shows
    std::array<int, 2> selectedFormationsLocalMode{1, 1};
    GameplayConfig _gameConfigs{};
  };
  static inline int& selectedFormation = ClientContext::Part<State>().selectedFormation;
  static inline std::array<int, 2>& selectedFormationsLocalMode = ClientContext::Part<State>().selectedFormationsLocalMode;

  void SetPlayMatch();
  void ClearLastMatch();
  bool IsMatchActive();

  // 32 bytes from a cryptographically strong generator, as Base64 (44 characters).
  static std::string GenerateSecret();
  static void SelectedConfig(const GameplayConfig& newConfig);
  static GameplayConfig GetSelectedConfig();
  static bool ConnectedServer();

  void Logout();

  static std::shared_ptr<engine::SceneLoadOperation> LoadScene(std::string_view sceneName, bool activateOnLoad);
  static std::shared_ptr<engine::SceneLoadOperation> LoadScene(int scene, bool activateOnLoad);

  void SaveTournamentTheme(bool reset);
  void AssignPreviousTheme(bool ignores);

 protected:
  void Awake() override;

 private:
  engine::Routine LogoutRoutine();
  static inline GameplayConfig& _gameConfigs = ClientContext::Part<State>()._gameConfigs;
};
