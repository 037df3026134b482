/*
 * Switches the chosen object off on being enabled, if the local tag and the active scene call for
 * it; nothing here switches it on again.
 */
#include "client/lobby/hide_when_spectator.h"

#include "client/lobby/photon_interface.h"
#include "client/lobby/room_keys.h"
#include "client/match/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

bool HideObJectWhenSpectator::Hides(const std::optional<std::string>& tag, bool mainMenu) {
  return tag && *tag == roomkeys::kTagWatcher && mainMenu;
}

void HideObJectWhenSpectator::OnEnable() {
  rooms::RoomClient* client = PhotonInterface::Client();
  const std::optional<std::string> tag = client ? client->LocalTag() : std::nullopt;
  GameManager* gm = GameManager::Existing();
  const bool mainMenu = gm && gm->activeScene == GameManager::ActiveScene::MainMenu;
  // Without a room client there is no tag and Hides is false, so *tag below always has a value.
  if (!hideObject || !Hides(tag, mainMenu)) return;
  dflog::Info("ExecuteSpectator : " + *tag + " ActiveScene : MainMenu");
  hideObject->SetActive(false);
}
