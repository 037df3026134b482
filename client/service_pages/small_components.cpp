/*
 * Implements the lifecycle and per-frame code of small components that animate, show or hide
 * interface objects, or pass a setting on at start-up. The animated ones recompute a colour or a
 * position in Update from the frame time or the game time. The others act once in Awake or Start,
 * or when called, and skip targets that are not set. The game state hook is the one pair whose
 * registration must be undone on destruction.
 */
#include "client/service_pages/small_components.h"

#include <algorithm>
#include <cmath>

#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/services/game_states.h"
#include "client/services/text_format.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Linear blend of all four channels: 0 gives a, 1 gives b. It does not limit t, so the caller
// clamps it.
engine::ui::Color Mix(const engine::ui::Color& a, const engine::ui::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const char* SceneName(GameManager::ActiveScene scene) {
  switch (scene) {
    case GameManager::ActiveScene::MainMenu: return "MainMenu";
    case GameManager::ActiveScene::InGameScene: return "InGameScene";
    case GameManager::ActiveScene::Tournament: return "Tournament";
    case GameManager::ActiveScene::League: return "League";
  }
  return "MainMenu";
}

}  // namespace

// The wish is stored as well as applied, because Awake enables the component from wanted_ and
// would otherwise undo a call made before waking. The phase is kept, so a later start resumes
// where the blink stopped.
void BlinkColor::Blink(bool active) {
  wanted_ = active;
  SetEnabled(active);
  if (!active && target) target->color = colorIni;
}

void BlinkColor::Update() {
  // t_ can overshoot either end by part of a step: steps of 0.3 reach 1.2, which is drawn as 1.
  if (target) target->color = Mix(colorIni, colorFin, std::clamp(t_, 0.0f, 1.0f));
  // A zero duration flips at once rather than dividing by nothing.
  const float step = duration > 0 ? static_cast<float>(engine::Time::DeltaTime()) / duration : 1.0f;
  t_ += rising_ ? step : -step;
  if (rising_ && t_ > 0.99f) rising_ = false;
  else if (!rising_ && t_ < 0.01f) rising_ = true;
}

engine::ui::RectTransform* MovingUIObject::Rect() const { return GetComponent<engine::ui::RectTransform>(); }

void MovingUIObject::Start() {
  if (auto* rect = Rect()) rect->geometry.anchoredPosition.x = MinHorizontalPosition;
}

void MovingUIObject::Update() {
  auto* rect = Rect();
  if (!run || !rect) return;
  const float next = rect->geometry.anchoredPosition.x + speed * static_cast<float>(engine::Time::DeltaTime());
  // Only a position beyond the maximum wraps, and the overshoot is dropped. The element is moved
  // before the event, so listeners see it back at the left end.
  if (next > MaxHorizontalPosition) {
    rect->geometry.anchoredPosition.x = MinHorizontalPosition;
    onRunningEnd.Invoke();
  } else {
    rect->geometry.anchoredPosition.x = next;
  }
}

void ScrollImage::Start() {
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) start_ = rect->geometry.anchoredPosition;
}

void ScrollImage::Update() {
  if (!isRotateImage) {
    Owner().SetActive(false);
    return;
  }
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  float r = 0;
  if (tileSizeZ > 0) {
    // The offset comes from total game time, so frame errors do not add up. A negative speed gives
    // a negative remainder, which the clamp turns into 0.
    r = std::fmod(static_cast<float>(engine::Time::GameTime()) * scrollSpeed, tileSizeZ);
    r = std::clamp(r, 0.0f, tileSizeZ);
  }
  rect->geometry.anchoredPosition = {start_.x, start_.y + r};
}

void ScrollImage::Rotate(bool on) {
  isRotateImage = on;
  Owner().SetActive(on);
}

void ShowWithDuration::Start() {
  if (objectTarget) objectTarget->SetActive(_showOnStart);
}

void ShowWithDuration::Show() {
  if (objectTarget) objectTarget->SetActive(true);
  // A repeated Show cancels the earlier countdown, so the object stays for a full duration from
  // the last call.
  StopRoutine(pending_);
  pending_ = StartRoutine(HideLater());
}

engine::Routine ShowWithDuration::HideLater() {
  co_await engine::WaitForSeconds(_duration);
  Hide();
}

void ShowWithDuration::Hide() {
  if (objectTarget) objectTarget->SetActive(false);
}

void OnGameStateEvent::Start() {
  // The hook outlives nothing: once the component is gone it does nothing, and it is
  // taken off the game states when the component is destroyed.
  engine::Ref<OnGameStateEvent> self(this);
  hook_ = CurrentState(std::function<void()>([self] {
    if (OnGameStateEvent* component = self.Get()) component->_onEventCalled.Invoke();
  }));
  GameStates::RegisterStates(_state, hook_);
  registered_ = true;
}

void OnGameStateEvent::OnDestroy() {
  // Skipped if Start never ran. _state must still hold the value used to register.
  if (registered_) GameStates::UnregisterStates(_state, hook_);
}

void SetSceneActiveName::Awake() {
  GameManager* manager = GameManager::Instance();
  // Logged before the assignment below, while the manager still holds the previous scene.
  dflog::Info(FormatText(" ActiveScene is  <color=green> : {0}</color>, SetTo <color=yellow>MainMenu</color>",
                         {SceneName(manager->activeScene)}));
  manager->activeScene = activeScene;
}

void AppIdSetter::Awake() {
  const GlobalSettings& settings = GlobalSettings::Instance();
  const bool production = settings.server == GlobalSettings::BACKEND::PROD;
  const std::string& chosen = production ? settings.prodAppId : settings.devAppId;
  roomAppId_ = chosen;
  dflog::Info(FormatText("Execute Use Appid , ServerName : <color=green>{0}</color>, Use Id :  <color=yellow>{1}</color>, Hasil <color=yellow>{2}</color>",
                         {production ? "PROD" : "DEV", chosen, roomAppId_}));
}

void ProfileStatus::Start() {
  const PlayerData* player = MainUser::GetPlayerData();
  // Without a player the status is empty, which selects the unverified icon.
  SetVerifiedStatus(player ? player->verificationId.status : std::string());
}

void ProfileStatus::SetVerifiedStatus(const std::string& status) {
  if (_verifiedIcon) _verifiedIcon->SetActive(status == "verified");
  if (_pendingIcon) _pendingIcon->SetActive(status == "pending");
  if (_unverifiedIcon) _unverifiedIcon->SetActive(status.empty());
}

void GlobalDebug::StartDebugging(const std::string& /*text*/) { dflog::Info("<color=red>n</color>"); }
