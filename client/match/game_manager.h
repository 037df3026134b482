#pragma once
// The long-lived manager beside the game-state hub: the match in hand and scene loading.
// (Only what the app services use so far; the match client completes it.)

#include <memory>
#include <string>
#include <string_view>

#include "client/services/singleton.h"
#include "platform/engine/runtime.h"

enum class MatchType : int {
  oneononeBet = 0,
  pwf = 1,
  leagueGamePlay = 2,
  passandplay = 3,
  timeChallenge = 4,
  tournament = 5,
  pwfLeague = 6,
  none = 7,
};

enum class ActiveScene : int { MainMenu = 0, InGameScene = 1, Tournament = 2, League = 3 };

struct GameData {
  MatchType matchType = MatchType::none;
};

// The most recent match (the match client's record; only its identifying parts here).
struct RecetMatch {
  std::string matchId;
  std::string roomName;
  std::shared_ptr<GameData> gameData;  // none until a match is prepared
};

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* kObjectName = "GameManager";

  std::shared_ptr<RecetMatch> recentMatch = std::make_shared<RecetMatch>();
  ActiveScene activeScene = ActiveScene::MainMenu;
  float BackgroundTimeout = 60;
  MatchType SelectedMatch = MatchType::none;

  // With activation on, the state becomes LOADSCENE first; then the scene with that build
  // index (or name) loads asynchronously, replacing the loaded scenes.
  static std::shared_ptr<engine::SceneLoadOperation> LoadScene(int scene, bool activateOnLoad);
  static std::shared_ptr<engine::SceneLoadOperation> LoadScene(std::string_view sceneName, bool activateOnLoad);

 protected:
  void Awake() override;
};
