#pragma once
// Small components that menus, cards and scenes attach where they need them.

#include <map>
#include <string>

#include "client/match/game_manager.h"
#include "client/services/client_context.h"
#include "client/services/counter.h"
#include "client/services/game_state.h"
#include "client/services/game_states.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"

// Blinks a graphic's colour between two colours while enabled; starts disabled.
class BlinkColor : public engine::Component {
 public:
  engine::Ref<engine::ui::Graphic> target;  // the renderer whose colour blinks
  engine::ui::Color colorIni{1, 1, 1, 1};
  engine::ui::Color colorFin{1, 0, 0, 1};
  float duration = 3;  // seconds of each half cycle

  // Starts or stops the blinking; stopping puts the first colour back.
  void Blink(bool active);

 protected:
  // It starts disabled, unless asked to blink before it woke (a row built inactive).
  void Awake() override { SetEnabled(wanted_); }
  void Update() override;

 private:
  float t_ = 0;
  bool rising_ = true;
  bool wanted_ = false;
};

// Moves its element to the right at a fixed speed and wraps to the left end.
class MovingUIObject : public engine::Component {
 public:
  bool run = false;
  float speed = 1;
  float MinHorizontalPosition = -1200;
  float MaxHorizontalPosition = 200;
  engine::Event<> onRunningEnd;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ui::RectTransform* Rect() const;
};

// Scrolls its element upwards over one tile length, again and again, while on.
class ScrollImage : public engine::Component {
 public:
  bool isRotateImage = false;
  float scrollSpeed = 1;
  float tileSizeZ = 1;
  engine::Ref<engine::GameObject> DefaultImage;

  void Rotate(bool on);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ui::Vec2 start_{};
};

// Shows an object for a while, then hides it.
class ShowWithDuration : public engine::Component {
 public:
  bool _showOnStart = false;
  float _duration = 1;
  engine::Ref<engine::GameObject> objectTarget;

  void Show();
  void Hide();

 protected:
  void Start() override;

 private:
  engine::Routine HideLater();
  engine::RoutineId pending_ = 0;
};

// An integer badge: each value received is added to the count (the chat's unread badges are these).
class ItemCounter : public Counter<int> {};

// Raises its event each time the client enters the game state it watches.
class OnGameStateEvent : public engine::Component {
 public:
  GAME_STATE _state = GAME_STATE::MAIN_MENU;
  engine::Event<> _onEventCalled;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  CurrentState hook_;  // the same handler object, so that it can be taken off again
};

// Tells the game manager which kind of scene is loaded.
class SetSceneActiveName : public engine::Component {
 public:
  GameManager::ActiveScene activeScene = GameManager::ActiveScene::MainMenu;

 protected:
  void Awake() override;
};

// The icon of the local player's verification status.
class ProfileStatus : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _verifiedIcon, _pendingIcon, _unverifiedIcon;
  void SetVerifiedStatus(const std::string& status);

 protected:
  void Start() override;
};

// Chooses the realtime room service's application id for the server environment:
// the production id in production, the development id otherwise. The room client
// takes it from RoomAppId().
class AppIdSetter : public engine::Component {
 public:
  static const std::string& RoomAppId() { return roomAppId_; }

 protected:
  void Awake() override;

 private:
  struct State {
    std::string roomAppId_;
  };
  static inline std::string& roomAppId_ = ClientContext::Part<State>().roomAppId_;
};

class GlobalDebug {
 public:
  static void StartDebugging(const std::string& text);
};

// Adds the key with a zero value when missing, then sets it.
template <class Map, class Key, class Value>
void Set(Map& dictionary, const Key& key, const Value& amount) {
  dictionary.try_emplace(key, typename Map::mapped_type{});
  dictionary[key] = amount;
}

// Replaces any value under the key.
template <class Map, class Key, class Value>
void AddSafely(Map& dictionary, const Key& key, const Value& value) {
  dictionary.erase(key);
  dictionary.emplace(key, value);
}
