/*
 * Connects the running simulation to the match's visual layer. Awake creates the feed and the
 * presentation; Start then subscribes to simulation events, frame updates and turn changes and
 * passes them to the feed. When a game starts, the feed is first filled with the facts of that
 * match and then announces it. OnDestroy undoes the subscriptions, whose callbacks hold a pointer
 * to this object.
 */
#include "client/match/play/match_presentation_host.h"

#include <random>

#include "client/animation/animation_layouts.h"
#include "client/match/game_manager.h"
#include "client/match/play/global_game_manager.h"
#include "client/match/play/quantum_events.h"
#include "client/match/play/quantum_simulation.h"
#include "client/match/presentation/match_feed.h"
#include "client/match/presentation/match_presentation.h"
#include "client/match/presentation/referee_weather.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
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
  // the world effects go outside the canvas, at the scene's root.
  presentation_ = BuildMatchPresentation(GetRuntime(), nullptr, &Owner(), {},
                                         [](engine::Runtime& rt, engine::GameObject* canvas) { BuildGoalBanner(rt, canvas); });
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
    // Verified() is tested because the frames are dereferenced here, and an update without one is
    // skipped.
    if (feed_ && game.Verified()) feed_->UpdateView(*game.Predicted(), *game.Verified());
  });
  turnListener_ = GlobalGameManager::onTurnChanged().AddListener([this](PlayerTurnStatus turn) {
    // The cast goes by number, so PlayerTurnStatus and TurnSide must keep matching values.
    if (feed_) feed_->onTurnChanged.Invoke(static_cast<TurnSide>(static_cast<int>(turn)));
  });
  // The game may already be running when this object starts, in which case its start callback has
  // passed. The start is handled here instead.
  if (QuantumSimulation* game = QuantumSimulation::Default(); game && game->HasGame()) OnGameStarted(*game);
}

void MatchPresentationHost::OnGameStarted(QuantumSimulation& game) {
  if (!feed_) return;
  // Rebuilt as a bit mask at each start: a human in slot 0 gives 1, in slot 1 gives 2, in both 3.
  feed_->localPlayers = 0;
  for (int32_t slot = 0; slot < 2; ++slot)
    if (game.IsHumanPlayer(slot)) feed_->localPlayers |= 1u << slot;
  feed_->config = game.RunningConfig();
  feed_->updateRate = game.UpdateRate();
  if (GameManager* manager = GameManager::Existing()) {
    feed_->isSpectating = manager->recentMatch.isSpectating;
    feed_->isRejoin = manager->recentMatch.isRejoin;
  }
  // Comes after the fields above are set, so that listeners can read them.
  feed_->onGameStarted.Invoke();
  // A local match is its own room: it draws its weather as a room's creator would.
  if (game.Mode != TestMode::LocalPlay) return;
  // Static, so it is seeded once and later matches continue the same sequence. The draw includes
  // both 0 and 3.
  static std::minstd_rand rng{std::random_device{}()};
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather,
                                        std::uniform_int_distribution<int>(0, 3)(rng));
}

void MatchPresentationHost::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  if (turnListener_) GlobalGameManager::onTurnChanged().RemoveListener(turnListener_);
  // Another host may have registered itself since, and its entry must stay.
  if (CurrentHost() == this) CurrentHost() = nullptr;
}
