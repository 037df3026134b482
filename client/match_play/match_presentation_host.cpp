#include "client/match_play/match_presentation_host.h"

#include <algorithm>
#include <random>

#include "client/animation/animation_layouts.h"
#include "client/match/game_manager.h"
#include "client/match_play/global_game_manager.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_presentation/match_feed.h"
#include "client/match_presentation/info_widgets.h"
#include "client/match_presentation/match_presentation.h"
#include "client/match_presentation/referee_weather.h"
#include "client/match_view/stadium_view.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rect_transform.h"
#include "simulation/messages/events.h"

namespace {
engine::Ref<MatchPresentationHost>& CurrentHost() {
  static engine::Ref<MatchPresentationHost> host;
  return host;
}
}  // namespace

MatchPresentationHost* MatchPresentationHost::Current() { return CurrentHost().Get(); }

void MatchPresentationHost::Awake() {
  CurrentHost() = this;
  feed_ = Owner().AddComponent<MatchFeed>();
  // The widgets go under this object (its place among the screens sets what they cover);
  // the weather under the screens' "WeatherArea", which lies under the page's HUD; the
  // world effects go outside the canvas, at the scene's root.
  engine::GameObject* weather = Owner().Parent() ? Owner().Parent()->Find("WeatherArea") : nullptr;
  presentation_ = BuildMatchPresentation(
      GetRuntime(), nullptr, &Owner(), {},
      [](engine::Runtime& rt, engine::GameObject* canvas) { BuildGoalBanner(rt, canvas); }, weather);
  if (engine::GameObject* referee = Owner().Find("RefereeWidget/Referee"))
    if (auto* rect = referee->GetComponent<engine::ui::RectTransform>()) {
      referee_ = referee;
      refereeWide_ = rect->geometry;
    }
}

void MatchPresentationHost::Start() {
  QuantumEvents::Subscribe(this, -1, [this](const sim::EventBase& e) {
    if (feed_) feed_->Raise(e, EventParentOf);
  });
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [](const EventMatchPhaseEnter& e) {
    UI_Manager* ui = UI_Manager::Instance();
    if (!ui) return;
    if (e.Match.Phase == MatchPhase::MatchStart) ui->AddWidget(Widget_ID::MatchStartCountdown);
    if (e.Match.Phase == MatchPhase::RoundStart) ui->RemoveWidget(Widget_ID::MatchStartCountdown);
  });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::GameStarted,
                                   [this](QuantumSimulation& game) { OnGameStarted(game); });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView, [this](QuantumSimulation& game) {
    if (feed_ && game.Verified()) feed_->UpdateView(*game.Predicted(), *game.Verified());
  });
  turnListener_ = GlobalGameManager::onTurnChanged().AddListener([this](PlayerTurnStatus turn) {
    if (feed_) feed_->onTurnChanged.Invoke(static_cast<TurnSide>(static_cast<int>(turn)));
  });
  if (QuantumSimulation* game = QuantumSimulation::Default(); game && game->HasGame()) OnGameStarted(*game);
}

void MatchPresentationHost::OnGameStarted(QuantumSimulation& game) {
  if (!feed_) return;
  feed_->localPlayers = 0;
  for (int32_t slot = 0; slot < 2; ++slot)
    if (game.IsHumanPlayer(slot)) feed_->localPlayers |= 1u << slot;
  feed_->config = game.RunningConfig();
  feed_->updateRate = game.UpdateRate();
  if (GameManager* manager = GameManager::Existing()) {
    feed_->isSpectating = manager->recentMatch.isSpectating;
    feed_->isRejoin = manager->recentMatch.isRejoin;
  }
  feed_->onGameStarted.Invoke();
  // Someone who watches comments the match: the commentator's panel with their name.
  if (feed_->isSpectating)
    if (UI_Manager* ui = UI_Manager::Instance()) {
      ui->AddWidget(Widget_ID::ComentatorWidget);
      if (auto* panel = ui->GetWidget<ComentatorWidget>())
        if (engine::GameObject* box = panel->Owner().Find("CommentatorPanel"))
          if (auto* view = box->GetComponent<CommentatorView>()) view->SetComentatorName(PlayerSettings::LocalPlayerID());
      match_play::MatchCamera::Refit();  // the panel is one more thing the stadium keeps clear of
    }
  // A local match is its own room: it draws its weather as a room's creator would.
  if (game.Mode != TestMode::LocalPlay) return;
  static std::minstd_rand rng{std::random_device{}()};
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather,
                                        std::uniform_int_distribution<int>(0, 3)(rng));
}

// The referee stands in the corner beside the own goal, off the pitch: on a wide screen where
// the layout puts him, moved clear of the pitch when the screen is narrow for him. Upright the
// stadium is turned and fills the screen's width, and that corner lies on the pitch; he stands
// instead on the side he takes on a wide screen (the pitch's lower side there, its right side
// turned), at the own goal's end. Either way he is made as small as the strip beside the pitch
// needs.
void MatchPresentationHost::PlaceReferee() {
  engine::GameObject* referee = referee_.Get();
  auto* rect = referee ? referee->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect || !referee->Parent()) return;
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game ? game->Verified() : nullptr;
  if (!f || !match_play::MatchCamera::Fitted()) {
    rect->geometry = refereeWide_;
    return;
  }
  const engine::ui::Rect screen = engine::ui::WorldRectOf(*referee->Parent());
  const engine::ui::Rect wide = engine::ui::LocalRect(refereeWide_, {0, 0, screen.width, screen.height});
  // He keeps to the room the stadium was given, off the HUD, the buttons and the side panels.
  const engine::ui::Rect fitted = match_play::MatchCamera::Area();
  const engine::ui::Rect room =
      engine::ui::Rect{fitted.x - screen.x, fitted.y - screen.y, fitted.width, fitted.height}.Intersect({0, 0, screen.width, screen.height});
  const match_view::PitchBounds pitch = match_view::PitchOf(*f);
  const engine::ui::Vec2 a = match_play::MatchCamera::ToCanvas(*f, pitch.min) - engine::ui::Vec2{screen.x, screen.y};
  const engine::ui::Vec2 b = match_play::MatchCamera::ToCanvas(*f, pitch.max) - engine::ui::Vec2{screen.x, screen.y};
  const bool turned = match_play::MatchCamera::Current(*f).turned;
  const auto fitting = [&](float width, float height) {
    return std::clamp(std::min(width / std::max(1.0f, wide.width), height / std::max(1.0f, wide.height)), 0.0f, 1.0f);
  };
  engine::ui::RectGeometry g = refereeWide_;
  g.anchorMin = g.anchorMax = {0, 0};
  g.pivot = {0.5f, 1};  // his feet
  if (!turned) {
    const float strip = std::min(a.x, b.x) - room.x;
    const float fit = fitting(strip, room.height);
    g.sizeDelta = {wide.width * fit, wide.height * fit};
    g.anchoredPosition = {std::min(wide.Center().x, room.x + strip - g.sizeDelta.x / 2),
                          std::clamp(wide.Bottom(), room.y + g.sizeDelta.y, room.Bottom())};
  } else {
    // In the corner: beside the pitch's right side, or beyond its own end when there is more room there.
    const float side = room.Right() - std::max(a.x, b.x), end = room.Bottom() - std::max(a.y, b.y);
    const float besideFit = fitting(side, room.height), beyondFit = fitting(room.width, end);
    const float fit = std::max(besideFit, beyondFit);
    g.sizeDelta = {wide.width * fit, wide.height * fit};
    g.anchoredPosition = {besideFit >= beyondFit ? room.Right() - side / 2 : room.Right() - g.sizeDelta.x / 2,
                          room.Bottom()};
  }
  rect->geometry = g;
}

void MatchPresentationHost::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  if (turnListener_) GlobalGameManager::onTurnChanged().RemoveListener(turnListener_);
  if (CurrentHost() == this) CurrentHost() = nullptr;
}
