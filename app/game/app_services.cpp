/*
 * Starts the app's services from a table of rows, each tied to a moment. The constructor loads the
 * phone settings, builds the phone services from them and gathers both with the HTTP client in the
 * context handed to each row's start function. Scene loads and the settings-complete event call
 * Reach for the two later moments; the owner calls it for AppStart. Reach walks the table in order
 * and skips names already recorded, so a moment may come again. The destructor removes both
 * listeners, then clears static hooks.
 */
#include "app/game/app_services.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/game/http_body_source.h"
#include "client/api/api_manager.h"
#include "client/api/app_handler.h"
#include "client/api/global_settings.h"
#include "client/diagnostics/diagnostics_services.h"
#include "client/diagnostics/errlog.h"
#include "client/diagnostics/errlog_common.h"
#include "client/diagnostics/errlog_data.h"
#include "client/diagnostics/log_saver_and_sender.h"
#include "client/league/league_reminders.h"
#include "client/menu_pages/upload_data_page.h"
#include "client/phone_services/auto_set_language.h"
#include "client/phone_services/loading_overlay.h"
#include "client/phone_services/platform_services.h"
#include "client/phone_services/push_messaging_handler.h"
#include "client/phone_services/show_notification.h"
#include "client/phone_services/update_manager.h"
#include "client/service_pages/notification_banner.h"
#include "client/service_pages/small_components.h"
#include "client/service_pages/ui_services.h"
#include "client/services/time_utility.h"
#include "client/tournament/tournament_reminders.h"
#include "client/services/ui_manager.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/data_paths.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/phone/poster.h"

namespace {

// make run points the world-time and geolocation sources at the local server it started.
std::string SettingOrEnv(const phone::Config& config, const char* env, const std::string& key) {
  // A variable that is set but empty counts as unset, so the config key is read; with neither, the
  // result is an empty string.
  const char* value = std::getenv(env);
  return value && *value ? std::string(value) : config.GetOr(key, "");
}

using Moment = AppServices::Moment;
using Context = AppServices::Context;

// A component of its own on an object kept across scene loads.
template <class T>
T* Keep(Context& c, const char* name) {
  // Makes a new host on each call without looking for an earlier one; Reach keeps the component
  // single by starting a row once.
  engine::GameObject* host = c.runtime.CreateObject(name);
  c.runtime.DontDestroyOnLoad(host);
  return host->AddComponent<T>();
}

// Splits at commas, trims spaces and drops empty items: "a, b,, c " gives a, b and c. An item of
// spaces alone is emptied by the first erase; the second then gets npos + 1, which wraps to 0.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// The language detection's overlay is the menus' loading overlay.
class MenuLoadingOverlay final : public LoadingOverlay {
 public:
  void Add(const std::string& message, LoadingType type, const std::string& identifier) override {
    // The cast goes by number, so both LoadingType enums must keep matching values. With no UI
    // manager the message is dropped.
    if (UI_Manager* ui = UI_Manager::Instance())
      ui->AddWidget(Widget_ID::LoadingOverlay,
                    LoadingWidget::LoadingData{message, static_cast<LoadingWidget::LoadingType>(type), identifier});
  }
  void Remove(const std::string& identifier) override {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, identifier);
  }
};

// Rows of one moment start in the order they stand here, which puts diagnostics first. Names must
// be unique, since Reach knows a started row by its name and would skip a second row with the same
// one.
const std::vector<AppServices::Service> kServices{
    {"diagnostics", Moment::AppStart,
     [](Context& c) {
       InstallDiagnostics(c.config, c.phone);
       errlogcommon::SetHttpClient(c.http);
       // The console copies of reports are for debugging the reporter itself.
       Keep<errlog>(c, "errlog")->verboseLogging = false;
       errlogdata* data = Keep<errlogdata>(c, "errlogdata");
       data->verboseLogging = false;
       errlogdata::errlogdataStatic = data;
     }},
    // Mails the log a previous run saved, then keeps this run's.
    {"log saver", Moment::AppStart, [](Context& c) { Keep<LogSaverAndSender>(c, "LogSaverAndSender"); }},
    {"platform services", Moment::AppStart,
     [](Context& c) {
       InstallPlatformServices(c.phone);
       TournamentMobileNotification::SetBackend(c.phone.notifications);
       PWFLeagueMobileNotification::SetBackend(c.phone.notifications);
       InstallUiServices(c.phone);
       UploadDataPage::SetGalleryPicker(c.phone.gallery);
       ShowPermission::SetPermissions(c.phone.permissions);
     }},
    {"update download", Moment::AppStart,
     [](Context& c) {
       UpdateManager::SetHttpClient(c.http);
       UpdateManager::Configure(c.config);
     }},
    {"world time", Moment::AppStart,
     [](Context& c) {
       // The environment variable comes first, then the config key. The address and the source are
       // both set before the component that uses them is created.
       TimeUtility::UtcTimeUrl = SettingOrEnv(c.config, "DF_WORLDTIME_URL", "worldtime.url");
       // Else the chosen environment's server tells the time.
       if (TimeUtility::UtcTimeUrl.empty()) TimeUtility::UtcTimeUrl = GlobalSettings::Instance().worldTimeUrl;
       TimeUtility::SetWorldTimeSource(std::make_shared<HttpBodySource>(c.http));
       Keep<TimeUtility>(c, "TimeUtility");
     }},
    // Sets itself up when the client settings are read.
    {"push messages", Moment::AppStart, [](Context& c) { Keep<PushMessagingHandler>(c, "PushMessagingHandler"); }},
    {"notifications", Moment::AppStart, [](Context& c) { Keep<ShowNotification>(c, "ShowNotification"); }},
    // The notifications posted by the app come on screen when they are due.
    {"notification banner", Moment::AppStart, [](Context& c) { Keep<NotificationBanner>(c, "NotificationBanner"); }},
    {"app handler", Moment::AppStart,
     [](Context& c) {
       auto* handler = Keep<AppHandler>(c, "AppHandler");
       handler->updateItem = [](Callback::ItemType type) { UserItem::UpdateItem(type, {}, {}); };
       auto links = c.phone.links;
       // Captures its own links handle rather than the context; with no links service the call
       // does nothing.
       handler->openBrowser = [links](const std::string& url) {
         if (links) links->Open(url);
       };
     }},
    // First start only (no stored language): it shows the log-in page's overlay.
    {"language by country", Moment::FirstScreen,
     [](Context& c) {
       AutoSetLanguage::SetGeoLocationSource(std::make_shared<HttpBodySource>(c.http));
       AutoSetLanguage::SetLoadingOverlay(std::make_shared<MenuLoadingOverlay>());
       engine::GameObject* host = c.runtime.CreateObject("AutoSetLanguage");
       // The host stays inactive while the address and country list are filled in, so the detector
       // does not become active with empty fields. Unlike the hosts Keep makes, this one is not
       // marked to outlive its scene.
       host->SetActive(false);
       auto* detector = host->AddComponent<AutoSetLanguage>();
       detector->_geoLocationApiUrl = SettingOrEnv(c.config, "DF_GEOLOCATION_URL", "geolocation.url");
       detector->_swahliiCountryCode = SplitList(c.config.GetOr("language.swahili_countries", ""));
       host->SetActive(true);
     }},
    {"room app id", Moment::SettingsReady, [](Context& c) { Keep<AppIdSetter>(c, "AppIdSetter"); }},
};

}  // namespace

const std::vector<AppServices::Service>& AppServices::Table() { return kServices; }

phone::Config AppServices::LoadPhoneSettings(const std::string& contentDir) {
  const std::string file = "phone.conf";
  std::string error;
  auto config = phone::Config::LoadFiles(
      {(std::filesystem::path(contentDir) / "settings" / file).string(), (engine::PersistentDataPath() / file).string()},
      &error);
  // A failed load is logged and gives an empty config, so start-up goes on with the fallbacks
  // passed to GetOr.
  if (config) return *config;
  dflog::Error("phone settings not loaded: " + error);
  return {};
}

// Members are initialised in the order the class declares them, and that order matters: phone_ is
// built from config_, context_ refers to both, and http is moved only after the phone services
// were given their copy. The lambda reads the push address when it is called, not here.
AppServices::AppServices(engine::Runtime& runtime, const std::string& contentDir, std::shared_ptr<http::HttpClient> http)
    : runtime_(runtime),
      config_(LoadPhoneSettings(contentDir)),
      phone_(phone::MakeDesktopPhone(config_, phone::MainLoopPoster(), NotificationBanner::Post,
                                     {http, [] { return GlobalSettings::Instance().pushUrl; }})),
      context_{runtime, config_, phone_, std::move(http)} {
  // Runs on each scene load; from the second on, Reach finds the FirstScreen rows recorded and
  // starts nothing.
  sceneListener_ = runtime.sceneLoaded.AddListener([this](engine::Scene&, engine::LoadSceneMode) {
    Reach(Moment::FirstScreen);
  });
  settingsListener_ = GlobalSettings::OnInitializeComplete.AddListener([this] { Reach(Moment::SettingsReady); });
}

AppServices::~AppServices() {
  // Both listeners capture this, so they must go before the members do; a later scene load would
  // otherwise call Reach on a destroyed object.
  runtime_.sceneLoaded.RemoveListener(sceneListener_);
  GlobalSettings::OnInitializeComplete.RemoveListener(settingsListener_);
  // The services' static hooks must not outlive the app's client.
  errlogcommon::SetHttpClient(nullptr);
  UpdateManager::SetHttpClient(nullptr);
  TimeUtility::SetWorldTimeSource(nullptr);
  AutoSetLanguage::SetGeoLocationSource(nullptr);
  AutoSetLanguage::SetLoadingOverlay(nullptr);
}

void AppServices::Reach(Moment moment) {
  for (const Service& service : kServices) {
    if (service.moment != moment) continue;
    if (std::find(started_.begin(), started_.end(), service.name) != started_.end()) continue;
    // Recorded before it runs, so a start that leads back to the same moment does not start the
    // row twice.
    started_.push_back(service.name);
    dflog::Info(std::string("started: ") + service.name);
    service.start(context_);
  }
}
