/*
 * Runs label-driven asset loads through a process-wide manager reference that Awake sets and the
 * static calls check before use. Controllers register under an identity, a whole load asks the
 * registered ones to load one label, and a single load picks one controller by identity. While a
 * whole load is in flight, its tasks sit in a shared list that also serves as the busy flag. The
 * project classes below choose the label from the player's theme or the match's stadium and tie a
 * loading overlay to the whole load.
 */
#include "client/assets/asset_holder_manager.h"

#include <algorithm>

#include "client/api/global_settings.h"
#include "client/services/loading_request.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"

namespace Senvara::Asset {

AssetHolderManager* AssetHolderManager::instance = nullptr;

std::string DefaultZoneOfSettings() {
  const std::string& zone = GlobalSettings::Instance().defaultZone;
  return zone.empty() ? "Default" : zone;
}

void AssetHolderManager::Awake() {
  // A later manager takes over here, and because OnDestroy compares before clearing, tearing down
  // the earlier one afterwards leaves the newer reference in place. It is set before OnAwake so
  // that the hook can already use the static calls.
  instance = this;
  OnAwake();
}

void AssetHolderManager::OnDestroy() {
  // A destroyed manager must not be reached through the process-wide reference.
  if (instance == this) instance = nullptr;
}

void AssetHolderManager::RegisterController(ILoadAssetsController* controller) {
  if (!controller || !instance) return;
  auto& list = instance->loadAssetsComponents;
  for (auto& entry : list) {
    if (entry->Identity() == controller->Identity()) {
      // Replacing in place keeps one entry per identity and its position in the load order.
      entry = controller;
      return;
    }
  }
  list.push_back(controller);
}

void AssetHolderManager::UnregisterController(ILoadAssetsController* controller) {
  if (!controller || !instance) return;
  auto& list = instance->loadAssetsComponents;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->Identity() == controller->Identity()) {
      // A reverse iterator's base() points one element past the one it denotes, so stepping on
      // first gives the forward iterator that erase needs for this very entry.
      list.erase(std::next(it).base());
      return;
    }
  }
}

ILoadAssetsController* AssetHolderManager::Find(const std::string& identifier) const {
  for (ILoadAssetsController* c : loadAssetsComponents)
    if (c->Identity() == identifier) return c;
  return nullptr;
}

void AssetHolderManager::LoadAllAssets(const std::string& label) {
  if (!instance) return;
  if (!instance->taskDownloadList.empty()) {
    // Dropping the request would leave a picker showing a label that never
    // loaded: the latest request runs when this load ends.
    dflog::Info("Previous Download Isn't Done Yet");
    // One slot, so the last request wins: with "A" loading, asking for "B" and then "C" runs only
    // "C" afterwards.
    instance->queuedLabel_ = label;
    return;
  }
  instance->RunWholeLoad(label);
}

void AssetHolderManager::RunWholeLoad(const std::string& label) {
  OnPreLoadAllAssets(label);
  for (ILoadAssetsController* c : loadAssetsComponents) taskDownloadList.push_back(c->LoadAllAssets(label, {}));
  auto token = Token();
  WhenAll(taskDownloadList)->OnCompleted([this, token, label] {
    // The load can outlive the manager, so the token is tested before any member is touched.
    if (!*token) return;
    // Cleared before the hook and the queued run, since a filled list means busy and RunWholeLoad
    // appends to it.
    taskDownloadList.clear();
    OnDoneLoadAllAssets(label);
    // The slot is emptied before the next run starts, so a request arriving during that run is
    // kept for its own turn.
    if (auto next = std::exchange(queuedLabel_, std::nullopt)) RunWholeLoad(*next);
  });
}

Task AssetHolderManager::LoadAssets(const std::string& identifier, const std::string& label) {
  if (!instance) return DoneTask();
  instance->OnPreSingleLoadAsset(label);
  ILoadAssetsController* c = instance->Find(identifier);
  if (!c) {
    dflog::Warning("<color=red><b>There is no Asset Controller with identifier " + identifier + "</b></color>");
    return DoneTask();
  }
  auto done = std::make_shared<engine::AsyncOperation>();
  c->LoadAllAssets(label, {})->OnCompleted([label, done] {
    // The reference is read again at completion; if the manager is gone the hook is skipped, yet
    // the returned task still completes for its waiters.
    if (instance) instance->OnDoneSingleLoadAsset(label);
    done->Complete();
  });
  return done;
}

void AssetHolderManager::RegisterHolder(const std::string& identifier, const std::string& group,
                                        const std::string& defaultLabel, std::any holder) {
  if (!instance) return;
  if (ILoadAssetsController* c = instance->Find(identifier)) c->RegisterAssetHolder(group, defaultLabel, std::move(holder));
}

}  // namespace Senvara::Asset

namespace Senvara::Projects {

namespace {
constexpr const char* kLoadingMessage = "Widget.LoadingScreen.LoadingDefaultMessage";
constexpr const char* kThemeLoad = "theme assets";  // the overlay's tag for a whole load
}  // namespace

std::string LumoraVessaAssetHolderManager::PlayerTheme() {
  const std::string picked = PlayerSettings::Theme();
  return picked.empty() ? GlobalSettings::Instance().GetThemeZoneLabel(PlayerSettings::LocalCountry()) : picked;
}

void LumoraVessaAssetHolderManager::ResetToDefault() { CurrentAssetLabel = PlayerTheme(); }

std::string LumoraVessaAssetHolderManager::MatchLabel(const std::string& stadium) {
  const bool number = std::all_of(stadium.begin(), stadium.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  // all_of is true for an empty range, so no stadium counts as a number: with "Lake" current, "12"
  // and "" give "Lake", while "Night" gives "Night".
  return number ? CurrentAssetLabel : stadium;
}

void LumoraVessaAssetHolderManager::Start() {
  LoadAllAssets(CurrentAssetLabel);
  // Runs once the load has been requested, which does not mean it has finished.
  OnStart();
}

void MMenuAssetHolderManager::OnPreLoadAllAssets(const std::string& label) {
  LumoraVessaAssetHolderManager::OnPreLoadAllAssets(label);
  // Tagged, so another request's end (the wallet's, say) cannot take the overlay down
  // while the theme is still loading and leave the menu's cards empty for a moment.
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingRequest{kLoadingMessage, LoadingRequest::LoadingType::Connection, kThemeLoad,
                                 [label] { LoadAllAssets(label); }});
}

void MMenuAssetHolderManager::OnDoneLoadAllAssets(const std::string& label) {
  LumoraVessaAssetHolderManager::OnDoneLoadAllAssets(label);
  // The tag must equal the one given to AddWidget, as it ties the removal to this load's request.
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string(kThemeLoad));
}

}  // namespace Senvara::Projects
