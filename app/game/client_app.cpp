#include "app/game/client_app.h"

#include <cstdlib>
#include <filesystem>

#include "client/calls/calls_ui_types.h"
#include "client/chat/chat_ui_types.h"
#include "client/api/global_settings.h"
#include "client/friends/friends_types.h"
#include "client/league/league_menu_page.h"
#include "client/lobby/live_room_page.h"
#include "client/lobby/quick_match.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_networking.h"
#include "client/lobby/public_ip_address.h"
#include "client/lobby_pages/lobby_ui_types.h"
#include "client/lobby_pages/network_status_listener.h"
#include "client/match_play/match_scene.h"
#include "client/menu_pages/menu_pages.h"
#include "client/menus/back_state_button.h"
#include "client/menus/client_scenes.h"
#include "client/menus/client_services.h"
#include "client/services/player_settings.h"
#include "client/phone_services/lumora_language_manager.h"
#include "client/tutorial/tutorial_manager.h"
#include "client/tutorial/tutorial_scenes.h"
#include "client/widgets/avatar_position.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/data_paths.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/ui/event_system.h"
#include "platform/http/default_client.h"
#include "platform/log/log.h"
#include "platform/render/audio.h"
#include "platform/render/audio_source.h"

namespace {

// The downloadable content: from the environment's asset host into the cache
// under the player data folder; with no host (or none reachable and nothing
// downloaded yet), the build's own bundles (the folder DF_ASSET_DIR names, else
// "assets" beside the bin folder).
std::unique_ptr<engine::assets::AssetSystem> MakeAssetSystem() {
  engine::assets::AssetSystem::Options o;
  o.remoteUrl = GlobalSettings::Instance().assetUrl;
  const char* dir = std::getenv("DF_ASSET_DIR");
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  o.localFolder = dir && *dir ? std::filesystem::path(dir) : exe.parent_path().parent_path() / "assets";
  o.cacheFolder = engine::PersistentDataPath() / "assets";
  o.http = http::MakeDefaultClient();
  return std::make_unique<engine::assets::AssetSystem>(std::move(o));
}

// The player's volumes (settings page) apply to what plays, as soon as they change.
class PlayerVolumes : public engine::Component {
 protected:
  void Update() override {
    if (render::Audio* out = render::Audio::Current()) out->SetMasterVolume(PlayerSettings::MasterVolume());
    render::AudioSource::SetGroupVolume(render::AudioGroup::Fx, PlayerSettings::FxVolume());
    render::AudioSource::SetGroupVolume(render::AudioGroup::Music, PlayerSettings::MusicVolume());
  }
};

}  // namespace

ClientApp::ClientApp(engine::Runtime& runtime)
    : runtime_(runtime), http_(http::MakeDefaultClient()) {
  engine::StoredSettings::InstallDefault(
      std::make_unique<engine::StoredSettings>(engine::StoredSettings::DefaultFile()));
  std::string error;
  if (auto settings = GlobalSettings::Load(GlobalSettings::DefaultFilePath(), &error))
    GlobalSettings::SetInstance(std::move(*settings));
  else
    dflog::Error("client settings not loaded: " + error);
  if (!GlobalSettings::Instance().trustFile.empty()) {
    // The chosen environment's server is trusted through its own authority only.
    http::SetDefaultTrust(GlobalSettings::Instance().trustFile);
    http_ = http::MakeDefaultClient();
  }
  engine::assets::AssetSystem::Install(MakeAssetSystem());
  engine::ui::EventSystem::Get().Reset();
  RegisterMenuPages();
  RegisterClientScenes(runtime);
  RegisterMatchScene(runtime);
  RegisterTutorialScenes(runtime);
  // The tour places its coach and switches its texts' language through the client's own services.
  TutorialManager::placeAvatar = [](engine::GameObject& avatar, int pos) {
    if (auto* place = avatar.GetComponent<AvatarPosition>()) place->SetPos(pos);
  };
  TutorialManager::switchLanguage = [](const std::string& code) {
    return LumoraLanguageManager::Package().SetLanguage(code);
  };
  RegisterLobbyUi();
  RegisterLiveRoomTypes();
  RegisterQuickMatchType();
  RegisterChatUi();
  RegisterCallsUi();
  RegisterFriendsUi();
  RegisterLeagueUi();

  const char* contentDir = std::getenv("DF_CONTENT_DIR");
  appServices_ = std::make_unique<AppServices>(runtime, contentDir && *contentDir ? contentDir : "content", http_);
  ClientServices* services = ClientServices::Start(runtime, *http_);
  services->Owner().AddComponent<PlayerVolumes>();
  services_ = &services->Owner();
  NetworkStatusListener::Ensure();
  // The room service's session: it connects when a search starts.
  PhotonNetworking::Install(runtime);
  // The public address is asked of the chosen environment's own echo route.
  const char* environment = std::getenv("DF_ENVIRONMENT");
  const std::string& base = GlobalSettings::Instance().DEV_SERVER_BASEURL;
  if (environment && *environment && base.ends_with("/api")) {
    auto* ip = services_->AddComponent<PublicIPAddress>();
    ip->client = http_;
    ip->echoUrl = base.substr(0, base.size() - 4) + "/ip";
  }
  appServices_->Reach(AppServices::Moment::AppStart);
  runtime.LoadScene(kSplashSceneIndex);
}

ClientApp::~ClientApp() {
  // The services send through the HTTP client: they go first.
  if (engine::GameObject* services = services_.Get()) runtime_.DestroyImmediate(services);
  if (PhotonNetworking* session = PhotonNetworking::Existing()) runtime_.DestroyImmediate(&session->Owner());
  if (PhotonInterface* rooms = PhotonInterface::Existing()) runtime_.DestroyImmediate(&rooms->Owner());
  appServices_.reset();
  engine::assets::AssetSystem::Install(nullptr);
  http_.reset();
  engine::ui::EventSystem::Get().Reset();
  engine::StoredSettings::InstallDefault(nullptr);
}

void ClientApp::Back() { BackStateButton::BackKey(); }
