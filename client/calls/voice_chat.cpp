/*
 * Joins and leaves the call for buttons, role tags and microphone toggles. Joins pass through
 * ConnectPV, which settles the room name, and Connectnow, which picks the address and hands it to
 * MainChatApp. In a match, VoiceChatInGame first waits for the game scene, turns the local
 * player's tag into a RoleEffect, applies it and joins after a delay. VoiceSettingsToggle works
 * from outside, through the VoiceChat found on its voiceSetting object.
 */
#include "client/calls/voice_chat.h"

#include "client/assets/asset_holder_core.h"
#include "client/calls/main_chat_app.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/room_keys.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"
#include "platform/rtc_protocol/match_voice_room.h"

namespace {

std::optional<std::string> RealtimeRoom() {
  const rooms::RoomClient* client = PhotonInterface::Client();
  const rooms::Room* room = client ? client->CurrentRoom() : nullptr;
  return room ? std::optional<std::string>(room->Name) : std::nullopt;
}

bool LeagueOrTournament() {
  const GameManager* gm = GameManager::Existing();
  return gm && (gm->activeScene == GameManager::ActiveScene::Tournament || gm->activeScene == GameManager::ActiveScene::League);
}

}  // namespace

// With room "a", a realtime room "b" gives "b"; no realtime room, or one with an empty name, gives
// "a".
std::string VoiceChat::Address(const std::string& room, const std::optional<std::string>& realtimeRoom) {
  return realtimeRoom && !realtimeRoom->empty() ? *realtimeRoom : room;
}

std::string VoiceChat::SceneRoom(const std::string& label, const std::string& matchId) {
  return rtc::proto::MatchVoiceRoom(matchId, label);
}

std::string VoiceChat::CurrentSceneRoom() {
  const GameManager* gm = GameManager::Existing();
  return SceneRoom(Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel, gm ? gm->recentMatch.matchId : "");
}

// Only league and tournament scenes touch the button here; elsewhere it keeps the state it has.
void VoiceChat::Start() {
  // Outside a match a scene's call is the last match's own: without one there is nobody to call.
  if (LeagueOrTournament() && button_voiceWidget) button_voiceWidget->Owner().SetActive(!CurrentSceneRoom().empty());
}

void VoiceChat::Awake() {
  if (!button_voiceWidget) return;
  engine::Ref<VoiceChat> self(this);
  button_voiceWidget->onClick.AddListener([self] {
    if (!self) return;
    // The voice pop-up joins as it opens; a scene without one joins at once.
    UI_Manager* ui = UI_Manager::Instance();
    if (ui && ui->GetWidget(Widget_ID::VoiceWidget)) ui->AddWidget(Widget_ID::VoiceWidget);
    else self->ConnectPV();
  });
}

void VoiceChat::ConnectPV() {
  // Worked out anew at each join, because the recent match may have changed since the last one. In
  // other scenes roomName is used as it was set.
  if (LeagueOrTournament()) roomName = CurrentSceneRoom();
  Connectnow();
}

void VoiceChat::Connectnow() {
  const std::string address = Address(roomName, RealtimeRoom());
  // With no address or no call app the join is silently dropped.
  if (address.empty() || !MainChatApp::Instance) return;
  MainChatApp::Instance->ListenRoom(address);
}

void VoiceChat::DisconnectPV() {
  // A hang-up that throws a standard exception is logged and goes no further, so the caller
  // carries on.
  try {
    if (MainChatApp::Instance) MainChatApp::Instance->ShutdownButtonPressed();
  } catch (const std::exception& e) {
    dflog::Warning(std::string("ExecuteVoice, Error Cause:") + e.what());
  }
}

VoiceChatInGame::RoleEffect VoiceChatInGame::ForTag(const std::optional<std::string>& tag) {
  RoleEffect r;
  if (tag && *tag == roomkeys::kTagSpectator) {
    // The values after the tag are setsMedia, video, audio, joins and voiceButtonShown. A
    // spectator joins with audio but no video; a watcher has both set to off, does not join and
    // loses the button.
    r = {*tag, true, false, true, true, true};
  } else if (tag && *tag == roomkeys::kTagWatcher) {
    r = {*tag, true, false, false, false, false};
  } else if (tag && *tag == roomkeys::kTagPlayer) {
    r = {*tag, true, true, true, true, true};
  } else {
    // A missing or unknown tag keeps the defaults: media and button stay untouched and no call is
    // joined.
    r.tag = std::string(roomkeys::kTagPlayer);
  }
  return r;
}

// Replaces VoiceChat::Start, so the league and tournament button rule does not run here; the click
// listener from the inherited Awake still applies.
void VoiceChatInGame::Start() { StartRoutine(WaitForMatchScene()); }

engine::Routine VoiceChatInGame::WaitForMatchScene() {
  // Looks ten times a second, without a time limit, until the game scene is active.
  while (true) {
    const GameManager* gm = GameManager::Existing();
    if (gm && gm->activeScene == GameManager::ActiveScene::InGameScene) break;
    co_await engine::WaitForSeconds(0.1);
  }
  SetupInterface();
}

void VoiceChatInGame::SetupInterface() {
  const GameManager* gm = GameManager::Existing();
  // A match without a room name is played on one device and needs no call. A missing GameManager
  // counts as the same, which is why gm can be used unchecked after the return below.
  const bool passAndPlay = !gm || gm->recentMatch.roomName.empty();
  dflog::Info(std::string("ExecuteGamePlay:") + (passAndPlay ? "pass and play" : "online"));
  if (passAndPlay) {
    if (button_voiceWidget) button_voiceWidget->Owner().SetActive(false);
    return;
  }
  rooms::RoomClient* client = PhotonInterface::Client();
  rooms::Player* me = client ? client->LocalPlayer() : nullptr;
  std::optional<std::string> tag = me ? me->TagObject : std::nullopt;
  // A match the game watches as a spectator is that role whatever the room kept.
  if (gm->recentMatch.isSpectating && !tag) tag = std::string(roomkeys::kTagSpectator);
  dflog::Info("ExecuteGamePlay, TagObject:" + tag.value_or("(none)"));
  const RoleEffect r = ForTag(tag);
  if (me) me->TagObject = r.tag;
  // Media is set right away, while the join follows kJoinDelaySeconds later, so the choice is in
  // place before the call is.
  if (r.setsMedia && MainChatApp::Instance) MainChatApp::Instance->CustomSetting(r.video, r.audio);
  if (r.voiceButtonShown && button_voiceWidget) button_voiceWidget->Owner().SetActive(*r.voiceButtonShown);
  if (r.joins) StartRoutine(JoinLater());
}

engine::Routine VoiceChatInGame::JoinLater() {
  co_await engine::WaitForSeconds(kJoinDelaySeconds);
  Join();
}

VoiceChat* VoiceSettingsToggle::Voice() const { return voiceSetting ? voiceSetting->GetComponent<VoiceChat>() : nullptr; }

void VoiceSettingsToggle::Start() {
  const GameManager* gm = GameManager::Existing();
  if (gm && gm->activeScene == GameManager::ActiveScene::InGameScene) GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState(this, &VoiceSettingsToggle::OnMatchEnd));
  engine::Ref<VoiceSettingsToggle> self(this);
  if (micP1) micP1->onValueChanged.AddListener([self](bool on) { if (self) self->HandleP1Toggle(on); });
  if (micP2) micP2->onValueChanged.AddListener([self](bool on) { if (self) self->HandleP2Toggle(on); });
  // The listeners are already attached, so the toggles are reset without notifying; otherwise the
  // reset could run the handlers, which disconnect the call. Both start hidden, and at most one is
  // shown again below.
  for (auto* t : {&micP1, &micP2})
    if (*t) {
      (*t)->SetIsOnWithoutNotify(false);
      (*t)->Owner().SetActive(false);
    }
  const rooms::RoomClient* client = PhotonInterface::Client();
  const rooms::Room* room = client ? client->CurrentRoom() : nullptr;
  const rooms::Player* me = client ? client->LocalPlayer() : nullptr;
  if (!room || !me || room->Players.empty()) return;
  // The player whose nickname matches the first entry of the room's player list gets micP1,
  // everyone else micP2. The empty check above is needed before begin() is read.
  const bool first = room->Players.begin()->second.NickName == me->NickName;
  if (auto& t = first ? micP1 : micP2) t->Owner().SetActive(true);
}

void VoiceSettingsToggle::OnDestroy() { GameStates::UnregisterStates(GAME_STATE::RESULT, CurrentState(this, &VoiceSettingsToggle::OnMatchEnd)); }

void VoiceSettingsToggle::HandleP1Toggle(bool on) {
  // The object is switched on before its VoiceChat is asked to connect.
  if (voiceSetting) voiceSetting->SetActive(on);
  // The room property is set only while in a room; the label and the call follow the toggle either
  // way.
  if (rooms::RoomClient* client = PhotonInterface::Client(); client && client->InRoom())
    client->SetLocalPlayerProperties({{std::string(roomkeys::kAudioSwitch), on}});
  if (p1) p1->SetText(on ? "on" : "off");
  if (VoiceChat* v = Voice()) on ? v->ConnectPV() : v->DisconnectPV();
}

void VoiceSettingsToggle::HandleP2Toggle(bool on) {
  if (voiceSetting) voiceSetting->SetActive(on);
  if (p2) p2->SetText(on ? "on" : "off");
  if (VoiceChat* v = Voice()) on ? v->ConnectPV() : v->DisconnectPV();
}

// Hides the toggles only; the call is not left here.
void VoiceSettingsToggle::OnMatchEnd() {
  for (auto* t : {&micP1, &micP2})
    if (*t) (*t)->Owner().SetActive(false);
}
