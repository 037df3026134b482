/*
 * Carries the match in hand between memory and the stored settings, and runs the log-out as a
 * routine over several frames. SetPlayMatch writes recentMatch under one key, IsMatchActive reads
 * it back, and ClearLastMatch leaves an empty text there to mean no match. Logout sets a flag and
 * starts LogoutRoutine, which ends by loading scene 0. The theme label is saved before a match and
 * put back or dropped afterwards.
 */
#include "client/match/game_manager.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/assets/asset_holder_manager.h"
#include "client/match/tournament_backend.h"
#include "client/services/game_states.h"
#include "client/services/lumora_rtc_chat_manager.h"
#include "client/services/player_settings.h"
#include "client/services/scene_loading.h"
#include "client/services/ui_manager.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

namespace {
constexpr std::string_view kMatchKey = "match";
}

void GameManager::Awake() {
  Singleton<GameManager>::Awake();
  // The object has to outlive scene loads, including the load of scene 0 that LogoutRoutine itself
  // waits for.
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void GameManager::SetPlayMatch() {
  std::string text = WriteRecord(recentMatch).ToString();
  engine::StoredSettings::Default().SetString(kMatchKey, text);
  // Only the redacted form goes to the log; the full text goes to the settings alone.
  dflog::Info("stored match: " + RedactedMatchLog(recentMatch));
}

// Empties the stored copy only; recentMatch in memory stays as it is.
void GameManager::ClearLastMatch() { engine::StoredSettings::Default().SetString(kMatchKey, ""); }

bool GameManager::IsMatchActive() {
  std::string stored = engine::StoredSettings::Default().GetString(kMatchKey, "");
  dflog::Info(stored.empty() ? "no stored match" : "a stored match");
  if (stored.empty()) return false;
  try {
    // Parsed into a local first, so a record that fails to read or has no room name leaves
    // recentMatch untouched.
    auto match = ReadRecordText<RecetMatch>(stored);
    if (!match.roomName.empty()) {
      recentMatch = std::move(match);
      return true;
    }
  } catch (const RecordError& e) {
    dflog::Error(std::string("the stored match cannot be read: ") + e.what());
  }
  // Reached when the stored record has no room name or cannot be read. The match in memory then
  // overwrites it, so the same text is not read again.
  SetPlayMatch();
  return false;
}

std::string GameManager::GenerateSecret() {
  unsigned char bytes[32];
  // RAND_bytes returns 1 on success; any other result throws, so no secret is made from unfilled
  // bytes.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no strong random bytes for a room secret");
  // Base64 turns each 3 bytes into 4 characters: 32 bytes make 11 groups, so 44 characters, plus
  // the closing zero that EVP_EncodeBlock writes. The returned length is 44, without the zero.
  unsigned char text[45];
  int length = EVP_EncodeBlock(text, bytes, sizeof bytes);
  return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length));
}

void GameManager::SelectedConfig(const GameplayConfig& newConfig) { _gameConfigs = newConfig; }
GameplayConfig GameManager::GetSelectedConfig() { return _gameConfigs; }

bool GameManager::ConnectedServer() {
  // The recent match always holds game data once a match was prepared.
  return Existing() != nullptr;
}

// Calls made while a log-out is under way are ignored. LogoutRoutine clears the flag just before
// it loads scene 0.
void GameManager::Logout() {
  if (_logout) return;
  _logout = true;
  if (auto* chat = LumoraRtcChatManager::Existing()) GetRuntime().Destroy(&chat->Owner());
  StartRoutine(LogoutRoutine());
}

engine::Routine GameManager::LogoutRoutine() {
  if (UI_Manager* ui = UI_Manager::Instance())
    if (ManagedWidget* loading = ui->GetWidget(Widget_ID::LoadingOverlay)) loading->Toggle(true, {});
  if (TournamentBackend* backend = TournamentBackend::Current()) {
    // The routine goes no further until the tournament backend has finished; without a backend or
    // an operation it carries on at once.
    if (auto op = backend->LogOut()) co_await engine::WaitFor(op);
  }
  PlayerSettings::LogOut();
  MainUser::ResetPlayerData();
  // The server forgets the session before this side does: the old token is good for nothing.
  if (APIManager* api = APIManager::Existing()) api->LogOut();
  APIManager::ResetToken();
  _logout = false;
  if (auto load = LoadScene(0, true)) co_await engine::WaitFor(load);
}

std::shared_ptr<engine::SceneLoadOperation> GameManager::LoadScene(std::string_view sceneName, bool activateOnLoad) {
  return LoadGameScene(sceneName, activateOnLoad);
}

std::shared_ptr<engine::SceneLoadOperation> GameManager::LoadScene(int scene, bool activateOnLoad) {
  return LoadGameScene(scene, activateOnLoad);
}

void GameManager::SaveTournamentTheme(bool /*reset*/) {
  // The first saved label wins until AssignPreviousTheme clears it, so repeated calls cannot
  // replace it with a later theme.
  if (!saveZone.empty()) return;
  saveZone = LumoraVessaAssetHolderManager::CurrentAssetLabel;
  dflog::Info("saved theme: " + saveZone);
}

void GameManager::AssignPreviousTheme(bool ignores) {
  if (!saveZone.empty() && recentMatch.gameData.matchType == MatchType::tournament && !ignores) {
    dflog::Info("theme back to: " + saveZone);
    LumoraVessaAssetHolderManager::CurrentAssetLabel = saveZone;
  }
  // Cleared even when the label was not put back, so the next SaveTournamentTheme can take a new
  // one.
  saveZone.clear();
}
