#pragma once
// The matchmaking screen: the two player names, a status line, the match number and
// prize once the game server has made the match, the preparation bar after the match
// is found and the loading bar of the match scene. It follows the game states the
// network session sets from the room's shared state.

#include <string>
#include <vector>

#include "client/match/match_records.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

struct CreateMatchAnswer {
  std::string id;
  float playerOneAmount = 0, playerTwoAmount = 0;
};

class MatchMakingPage : public Page {
 public:
  static constexpr const char* kAnonymous = "anonymous";
  static constexpr const char* kCancelledTitle = "Page.MatchMakingMenu.MatchCancelled";
  static constexpr const char* kCancelledText = "Page.MatchMakingMenu.MatchCancelledText";
  static constexpr const char* kCancelledStatus = "Page.MatchMakingMenu.OpponentLeft";
  static constexpr double kCancelWaitSeconds = 30;
  static constexpr float kSpinDegreesPerSecond = 90;

  engine::Ref<engine::ui::Text> _matchInfoText, _loadingText, _matchIDText, _p1NameText, _p2NameText, _watchingText;
  engine::Ref<engine::ui::RectTransform> scrollImage;
  engine::Ref<engine::ui::Button> _backButton, _tryAGainButton;
  engine::Ref<engine::GameObject> _betInGame, _loadingPanel;
  engine::Ref<engine::ui::Slider> _loadingBar;
  std::string sceneName = "InGame";
  std::vector<PlayerMatchData> _playerData;
  float _countDown = 60;
  bool _leavingMatch = false;
  bool OnProcessing = false;

  virtual void SetMatchDetails(const CreateMatchAnswer& response);
  virtual void SetPrizeInfo(float p1Amount, float p2Amount);
  void ShowPrize();
  void UpdatePlayerLable(const std::vector<PlayerMatchData>& playerData);
  void UpdatePlayerLable(const std::string& p1Name, const std::string& p2Name);
  void UpdateLoadingText(const std::string& text, bool useLocalizedKey, const std::string& extensionText = {});
  void UpdateLoadingBar(float value);
  void SetMatchObject(const std::string& title, bool rejoin, bool useLanguageKey);
  void CancelMatch();
  void OnCancelMatch();
  void OnMatchFound();
  void OnBackButtonClicked();
  void OnTryAgainClicked() {}
  void LoadGame();
  virtual void OnGameLoaded() {}

  std::string StatusLine() const;

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Prepare();
  engine::Routine LoadMatchScene();
  engine::Routine CancelBroadcast();
  void SetBackUsable(bool on);
  bool shown_ = false;
};
