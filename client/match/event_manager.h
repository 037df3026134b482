#pragma once
// The offers that run an event now, as the game server names them: loaded when the
// menu starts, they light the markers of the menu items, play-with-friends cards and
// organizer drop-down rows that belong to an event.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/api/api_manager.h"
#include "client/api/api_records.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/text.h"

class EventItem;

class EventManager : public engine::Component {
 public:
  struct EventData {
    int eventCount = 0;
  };
  static EventManager* Instance() { return instance_.Get(); }

  std::vector<engine::Ref<EventItem>> _mainMenuItem;
  std::vector<int> EventIndexDropdown;
  // How the list is fetched; the game server's by default.
  std::function<void(OnAnswer<std::vector<EventResponse>>, OnFailed)> fetch;

  void LoadCurrentEvent();
  void OnSuccessGetEvent(const std::vector<EventResponse>& responses);
  void OnFailedGetEvent(const std::string& error);
  // True when the kept list holds the table; false before the answer.
  bool GetEventStatus(const std::string& gameId) const;
  const std::map<std::string, EventData>& Counts() const { return counts_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<EventResponse> _responses;
  std::map<std::string, EventData> counts_;
  static inline engine::Ref<EventManager> instance_;
};

class EventItem : public engine::Component {
 public:
  std::string gameType;
  engine::Ref<engine::ui::Text> _numberText;
  engine::Ref<engine::GameObject> _notifImage, _notifItem;

  void IsOnEvent(const std::string& gameId);
  void SetCountEvent(int count);
  void ShowNotif(bool show);
};

class EventDropdown : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _notifImage;

 protected:
  void Start() override;
};
