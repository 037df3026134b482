#pragma once
// The network session as the running game holds it: one object kept across
// scene loads, its handlers put back into the game-state hub after a load that
// reset it (once each, never twice) and taken out when it goes, its world the game's own
// states, match, game server and screens. Install() also gives the match
// scene its online start.

#include <memory>
#include <utility>
#include <vector>

#include "client/lobby/network_session.h"
#include "client/services/game_states.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

class InternetConnectionChecker;
namespace engine {
class Scene;
}

class PhotonNetworking : public engine::Component {
 public:
  // Makes the session object (once) and hooks the match scene's online start.
  static PhotonNetworking* Install(engine::Runtime& runtime);
  static PhotonNetworking* Existing();

  NetworkSession* Session() { return session_.get(); }
  // The room client is going: the session that listens to it goes first.
  void DropSession() { session_.reset(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RegisterStates();
  void Listen();
  void ListenToChecker(engine::Scene& scene);

  std::vector<std::pair<GAME_STATE, CurrentState>> stateHandlers_;  // capture this: out of the hub on destroy
  std::unique_ptr<SessionWorld> world_;
  std::unique_ptr<NetworkSession> session_;
  engine::ListenerId sceneListener_ = 0, formationListener_ = 0, statusListener_ = 0, retryListener_ = 0,
                    popupRetryListener_ = 0, checkerListener_ = 0;
  engine::Ref<InternetConnectionChecker> checker_;  // the scene's reachability probe, if it has one
  bool relaying_ = false;
};
