#pragma once
// The lobby of one play-with-friends league (the scene "League"): the league's news
// line, the player's tickets and games, the player's history in the league a page at
// a time, the members online with how often the player met each, and the ways to a
// match: ready to play (a random member), a member challenged, or a member's open
// room announced on the league's chat channel. The game server decides every ticket
// and every match; the lobby only asks and shows.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/friends/player_list.h"
#include "client/league/league_announcement.h"
#include "client/match/match_answers.h"
#include "client/match/match_records.h"
#include "client/services/page.h"
#include "client/services/timer_based_event.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

// One entry of the game server's challenge counts: games played against that opponent.
struct ChallengeItemData {
  std::string _id;
  int count = 0;
  template <typename V>
  void Visit(V& v) {
    v("_id", _id); v("count", count);
  }
};

class MovingUIObject;

class SceneHandler_PWFLeague : public Page {
 public:
  static constexpr int kLimitPerPage = 10;
  static constexpr double kNewsSeconds = 6;
  static constexpr double kMembersSeconds = 1;

  static inline engine::Ref<SceneHandler_PWFLeague> singleton;

  engine::Ref<engine::ui::Text> _titleText, _availabilityText, _gameHistory, _gameInvalid, _newsText, membersText;
  engine::Ref<engine::GameObject> _endMissionObject, _historySeparator;
  // Slides the news line across its strip; the next line follows at the end of each pass
  // (without one, the lines change every kNewsSeconds).
  engine::Ref<MovingUIObject> _newsMover;
  engine::Ref<engine::ui::Button> btnNext, btnPrev, refresHistoryBtn, _readyToPlayBtn, _challengeBtn, _buyTicketBtn,
      backButton;
  engine::Ref<TimerBasedEvent> timerBasedEvent;
  PlayerList members;
  engine::Ref<engine::GameObject> _announcements;
  std::string announcementTemplate = "LeagueAnnouncement";

  const std::optional<CardInfo>& GetCardInfo() const { return _currentCardInfo; }
  int CurrentPage() const { return currentPage; }
  // Games played against `name` in this league, as the game server counts them.
  int ChallengeCount(const std::string& name) const;

  void CallAPIPWFInfo(bool showLoadingOverlay);
  void CallAPIHistory();
  void OnPressHistoryNext();
  void OnPressHistoryPrev();
  void CheckAvailability();
  void CallAPIChallenge();
  void OnClickPurchase();
  void ReadyToMatch();
  // The league match with `secret`: a room found at random, or the announced room of that name.
  void MatchMaking(const std::string& secret, ChallengeSource source);
  void RefreshMembers();
  // An announcement from the league channel (`sender` as the chat service verified it).
  void OnAnnouncement(const std::string& sender, const ChallengeContent& content);
  size_t Announcements() const { return announced_.size(); }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGetCardInfo(const CardInfo& info);
  void OnFailedGetInfo();
  void OnGetHistory(const GameHistory& history);
  void UpdateAvailability(const MatchInfo& info);
  void ApplyAvailability();
  void SetSceneAvailability(bool available);
  void SetLobbyConditionWhenFullFill(bool val, bool showInformation);
  void OnEndMission();
  void SetNextNews();
  void FitNewsPass();
  void RequestPage();
  void Challenge(PlayerRow& row);
  void ShowInLobby();
  void LeaveToMainMenu();
  void Announce(const std::string& roomName);

  std::optional<CardInfo> _currentCardInfo;
  std::optional<MatchInfo> pendingAvailability_;
  std::map<std::string, int> challengeCounts_;
  std::vector<engine::Ref<PlayerListLeagueViewItem>> announced_;
  int currentPage = 1;
  int cachedLength = 0;
  std::vector<std::string> _news;
  size_t curNews = 0;
  double newsFor_ = 0, membersFor_ = 0;
  bool historyLoaded_ = false;
  bool leaving_ = false;
  engine::ListenerId roomOpened_ = 0;
};

void RegisterLeagueLobbyTypes();
