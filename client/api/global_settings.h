#pragma once
// The client's settings record: server environment, application ids of the
// outside services (development and production side by side), observer hosts,
// the messaging group's country table and the theme zone. Every address, id,
// key and credential is a deployment setting read from the settings file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "client/api/record_io.h"

class GlobalSettings {
 public:
  enum class BACKEND { DEV = 0, PROD = 1 };
  enum class Deployment { None = 0, Local = 1, DevAfrica = 2, DevSingapore = 3, ProdAfrica = 4, DevSpain = 5 };

  struct ObserverHost {
    GlobalSettings::Deployment Deployment = GlobalSettings::Deployment::None;
    std::string host;
    template <typename V> void Visit(V& v) { v("Deployment", Deployment); v("host", host); }
  };
  struct WALocalEntity {
    std::string countryKey, currency, themeKey = "Default", link, code;
    template <typename V> void Visit(V& v) {
      v("countryKey", countryKey); v("currency", currency); v("themeKey", themeKey); v("link", link);
      v("code", code);
    }
  };
  struct countryData {
    std::string country;
    std::vector<std::string> correspondent;
    template <typename V> void Visit(V& v) { v("country", country); v("correspondent", correspondent); }
  };

  // A named set of addresses chosen at start (DF_ENVIRONMENT), such as "local"
  // for the server that `make run` starts. Its authority file is the only one
  // its connections trust.
  struct Environment {
    std::string name, serverUrl, caFile;
    bool observer = false;  // the server runs the match observer at "/observer/match"
    template <typename V> void Visit(V& v) {
      v("name", name); v("serverUrl", serverUrl); v("caFile", caFile); v("observer", observer);
    }
  };

  BACKEND server = BACKEND::DEV;
  Deployment activeObserver = Deployment::None;
  std::vector<ObserverHost> observerHosts;
  std::string activeHost;
  int activeTheme = 0;
  std::string defaultZone;
  bool _ignoreDefaultZone = true;
  bool developerViews = false;  // the testers' connection line on the menu screens
  std::string devChatId, prodChatId, devAppId, prodAppId, tournament_devAppId, tournament_prodAppId;
  std::string devFirebaseId, prodFirebaseId;
  std::string webSocketUrl, iceServerUrl, iceServerUsername, iceServerPassword;
  std::string waGroupLink;
  std::vector<WALocalEntity> waLocals;
  std::vector<std::string> loadObjectsAddress;
  std::vector<countryData> countryDatas;

  // Deployment addresses and keys of the game server and the messaging gateway.
  std::string PROD_SERVER_BASEURL, DEV_SERVER_BASEURL, PROD_PORTAL_BASEURL, DEV_WEB_BASEURL;
  std::string playerLoginPage, wassengerUrl, wassengerToken, wassengerGroupId;
  std::vector<Environment> environments;
  std::string trustFile;  // set by the chosen environment; empty: the system's authorities
  std::string assetUrl;   // the chosen environment's asset host ("<server>/assets"); empty: none
  std::string pushUrl;    // the chosen environment's push service ("<server>/push"); empty: none
  std::string worldTimeUrl;  // the chosen environment's world time ("<server>/worldtime"); empty: none

  static engine::Event<> OnInitializeComplete;

  // The shared record; a default one (development server, no observer) until set.
  static GlobalSettings& Instance();
  static void SetInstance(GlobalSettings settings);
  static void ResetInstance();

  // Where the settings file lives: $DF_CONTENT_DIR/settings/global_settings.json,
  // else content/settings/global_settings.json under the working folder.
  static std::string DefaultFilePath();

  // Reads the record from a settings file; nothing (with `error` filled) when
  // the file is missing or does not fit the record.
  // The environment named by DF_ENVIRONMENT (if set) is applied; DF_SERVER_URL
  // replaces its server address. An unknown name is an error.
  static std::optional<GlobalSettings> Load(const std::string& path, std::string* error = nullptr);
  // Points both server addresses at the environment's server ("<url>/api") and
  // trusts its authority file (relative to `dataFolder` unless absolute).
  bool UseEnvironment(const std::string& name, const std::string& serverUrl, const std::string& dataFolder,
                      std::string* error);

  // Start of the settings: load, choose the observer host, create the listed
  // objects one at a time, then raise OnInitializeComplete. A missing or bad
  // file is logged at error level and stops here (nothing is raised).
  static bool Initialize(const std::string& path, const std::string& targetVersion,
                         const std::function<void(const std::string&)>& createObject = {});

  std::string GetThemeZoneLabel(const std::string& localCountry) const;
  std::string GetWALocal(const std::string& keyCountry) const;
  const std::vector<WALocalEntity>& GetWaLocals() const { return waLocals; }
  std::vector<std::string> GetCountryCodes() const;
  std::string GetCountryCode(const std::string& country) const;
  const std::string& ActiveObserverHost() const { return activeHost; }

  template <typename V> void Visit(V& v) {
    v("server", server); v("activeObserver", activeObserver); v("observerHosts", observerHosts);
    v("activeHost", activeHost); v("activeTheme", activeTheme); v("defaultZone", defaultZone);
    v("_ignoreDefaultZone", _ignoreDefaultZone); v("devChatId", devChatId); v("prodChatId", prodChatId);
    v("devAppId", devAppId); v("prodAppId", prodAppId); v("tournament_devAppId", tournament_devAppId);
    v("tournament_prodAppId", tournament_prodAppId); v("devFirebaseId", devFirebaseId);
    v("prodFirebaseId", prodFirebaseId); v("webSocketUrl", webSocketUrl); v("iceServerUrl", iceServerUrl);
    v("iceServerUsername", iceServerUsername); v("iceServerPassword", iceServerPassword);
    v("waGroupLink", waGroupLink); v("waLocals", waLocals); v("loadObjectsAddress", loadObjectsAddress);
    v("countryDatas", countryDatas); v("PROD_SERVER_BASEURL", PROD_SERVER_BASEURL);
    v("DEV_SERVER_BASEURL", DEV_SERVER_BASEURL); v("PROD_PORTAL_BASEURL", PROD_PORTAL_BASEURL);
    v("DEV_WEB_BASEURL", DEV_WEB_BASEURL); v("playerLoginPage", playerLoginPage);
    v("wassengerUrl", wassengerUrl); v("wassengerToken", wassengerToken);
    v("wassengerGroupId", wassengerGroupId); v("environments", environments);
    v("developerViews", developerViews);
  }

 private:
  const WALocalEntity* FindLocal(const std::string& country) const;
};
