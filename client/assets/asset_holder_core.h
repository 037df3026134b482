#pragma once
// The asset-holder core: slots on screen ("holders": a group and the thing to
// change) that show the asset whose address a controller forms from the group and
// a label. Controllers register with the scene's manager under an identity and
// load, cache and apply their holders' assets; item holders load their own when
// the scene starts. A holder whose address yields nothing falls back once to the
// address of the default zone.

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/assets/asset_tasks.h"
#include "client/assets/formulas.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include <functional>

#include "client/services/client_context.h"
#include "platform/log/log.h"

namespace Senvara::Asset {

template <class T>
struct IAssetHolder {
  virtual ~IAssetHolder() = default;
  virtual const std::string& Group() const = 0;
  virtual const T& Holder() const = 0;
  virtual const std::string& Default() const = 0;
};

template <class T>
struct AssetHolder : IAssetHolder<T> {
  std::string group;
  T holder{};
  std::string zone;
  AssetHolder() = default;
  AssetHolder(std::string g, T h, std::string z) : group(std::move(g)), holder(std::move(h)), zone(std::move(z)) {}
  const std::string& Group() const override { return group; }
  const T& Holder() const override { return holder; }
  const std::string& Default() const override { return zone; }
};

class ILoadAssetsController {
 public:
  virtual ~ILoadAssetsController() = default;
  virtual std::string Identity() const = 0;
  virtual Task LoadAllAssets(const std::string& label, const std::vector<std::any>& data) = 0;
  virtual void RegisterAssetHolder(const std::string& group, const std::string& defaultLabel, std::any data) = 0;
  virtual void RefreshToCurrentLable() = 0;
};

// The registry of one scene's controllers and its whole-scene loads.
class AssetHolderManager : public engine::Component {
 public:
  static AssetHolderManager* instance;

  static void RegisterController(ILoadAssetsController* controller);
  static void UnregisterController(ILoadAssetsController* controller);
  static void LoadAllAssets(const std::string& label);
  static Task LoadAssets(const std::string& identifier, const std::string& label);
  static void RegisterHolder(const std::string& identifier, const std::string& group, const std::string& defaultLabel,
                             std::any holder);
  // The return-value load: the dictionary the controller collected, handed over
  // as a copy once its loads (fallbacks included) have ended. Fails when no
  // controller of that identity and kind is registered.
  template <class A, class M>
  static std::shared_ptr<engine::assets::ResultOperation<std::map<A, M>>> LoadAssetsReturnValue(const std::string& identifier,
                                                                                                const std::string& label);

  const std::vector<ILoadAssetsController*>& Controllers() const { return loadAssetsComponents; }
  bool Loading() const { return !taskDownloadList.empty(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnAwake() {}
  virtual void OnPreLoadAllAssets(const std::string&) {}
  virtual void OnDoneLoadAllAssets(const std::string&) {}
  virtual void OnPreSingleLoadAsset(const std::string&) {}
  virtual void OnDoneSingleLoadAsset(const std::string&) {}

  std::vector<ILoadAssetsController*> loadAssetsComponents;
  std::vector<Task> taskDownloadList;

 private:
  void RunWholeLoad(const std::string& label);
  ILoadAssetsController* Find(const std::string& identifier) const;
  std::optional<std::string> queuedLabel_;
};

// Shared by controllers and item holders: the holder list, the in-flight set, the
// cache of loaded assets and the completion that destruction ends.
template <class T, class M>
class AssetHolderBase : public engine::Component, public ILoadAssetsController {
 public:
  std::vector<std::shared_ptr<IAssetHolder<T>>> holders;
  std::vector<AssetHolder<T>> serialzeHolders;
  std::vector<Task> downloadTaskList;
  std::vector<std::string> downloadAddressList;
  std::map<std::string, M> loadedList;
  Task tcs = std::make_shared<engine::AsyncOperation>();

  void RegisterAssetHolder(const std::string& group, const std::string& defaultLabel, std::any data) override {
    T holder{};
    if (data.has_value()) {
      const T* typed = std::any_cast<T>(&data);
      if (!typed) throw std::bad_cast();
      holder = *typed;
    }
    for (const auto& h : holders)
      if (h->Holder() == holder) return;
    holders.push_back(std::make_shared<AssetHolder<T>>(group, holder, defaultLabel));
  }

  void AddResult(const std::string& address, const M& result) { loadedList[address] = result; }

 protected:
  virtual std::string AddressFormula(const std::string& holderGroup, const std::string& label) const = 0;
  virtual void OnAwake() {}
  virtual void OnBeforeLoad(const std::vector<std::any>&) {}
  virtual void OnLoaded(const std::vector<std::any>&) {}
  virtual std::string FallbackZone() const { return "Default"; }

  void InFlightDone(const std::string& address) {
    std::erase(downloadAddressList, address);
    auto waiters = std::move(landed_[address]);
    landed_.erase(address);
    for (auto& w : waiters) w();
  }
  bool InFlight(const std::string& address) const {
    return std::find(downloadAddressList.begin(), downloadAddressList.end(), address) != downloadAddressList.end();
  }

  // The controller load: each holder's address once; a second asker of an
  // address in flight waits for it and takes the asset from the cache.
  Task RunLoad(const std::string& label, const std::vector<std::any>& data) {
    tcs = std::make_shared<engine::AsyncOperation>();
    OnBeforeLoad(data);
    for (const auto& item : holders) {
      const std::string address = AddressFormula(item->Group(), label);
      if (InFlight(address)) {
        downloadTaskList.push_back(LoadFromCached(address, label, item));
        continue;
      }
      downloadAddressList.push_back(address);
      downloadTaskList.push_back(LoadOne(address, label, item, true));
    }
    auto done = std::make_shared<engine::AsyncOperation>();
    auto token = alive_;
    WhenDrained([this, token, done, data] {
      if (*token) {
        downloadTaskList.clear();
        OnLoaded(data);
      }
      done->Complete();
    });
    return done;
  }

  // Calls `then` once every task of the list has ended, the fallbacks included that
  // a failed load adds while the others are on their way (or once destruction stops it).
  void WhenDrained(std::function<void()> then) {
    auto token = alive_;
    WhenAll(downloadTaskList, tcs)->OnCompleted([this, token, then = std::move(then)]() mutable {
      const bool more = *token && !tcs->IsDone() &&
                        std::any_of(downloadTaskList.begin(), downloadTaskList.end(), [](const Task& t) { return t && !t->IsDone(); });
      if (more) return WhenDrained(std::move(then));
      then();
    });
  }

  virtual Task LoadOne(const std::string& address, const std::string& label, std::shared_ptr<IAssetHolder<T>> item,
                       bool useCache) {
    auto task = std::make_shared<engine::AsyncOperation>();
    if (useCache) {
      if (auto it = loadedList.find(address); it != loadedList.end()) {
        Completed(item, it->second, label);
        InFlightDone(address);
        task->Complete();
        return task;
      }
    }
    auto op = LoadAddress<M>(address);
    auto token = alive_;
    op->OnCompleted([this, token, op = op.get(), task, address, label, item] {
      // Whatever happens here, the address leaves the in-flight set, so that a
      // later asker never waits for it forever.
      if (*token) {
        if (op->Result()) AddResult(address, *op->Result());
        InFlightDone(address);  // its waiters take the asset from the cache
        try {
          if (op->Result()) Completed(item, *op->Result(), label);
          else Missing(address, item);
        } catch (const std::exception& e) {
          dflog::Error("asset holder: applying " + address + " failed: " + e.what());
        }
      }
      task->Complete();
    });
    return task;
  }

  // A second asker of an address in flight: it is applied from the cache when
  // that load lands. It counts as part of the running load, so a load of a later
  // label never starts before it and is never overtaken by it.
  Task LoadFromCached(const std::string& address, const std::string& label, std::shared_ptr<IAssetHolder<T>> item) {
    auto task = std::make_shared<engine::AsyncOperation>();
    landed_[address].push_back([this, task, address, label, item] {
      if (auto it = loadedList.find(address); it != loadedList.end()) Completed(item, it->second, label);
      else Asset_Fail(address, item);
      task->Complete();
    });
    return task;
  }

  // The one fallback: the default zone's address, unless that is the same.
  virtual void Asset_Fail(const std::string& address, std::shared_ptr<IAssetHolder<T>> item) {
    const std::string zone = FallbackZone();
    const std::string fallback = AddressFormula(item->Group(), zone);
    if (address == fallback) return;
    downloadTaskList.push_back(LoadOne(fallback, zone, item, true));
  }

  virtual void Missing(const std::string& address, std::shared_ptr<IAssetHolder<T>> item) { Asset_Fail(address, item); }
  virtual void Completed(const std::shared_ptr<IAssetHolder<T>>& item, const M& obj, const std::string& label) = 0;

  void OnDestroy() override {
    *alive_ = false;
    tcs->Complete();
  }

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  std::map<std::string, std::vector<std::function<void()>>> landed_;
};

// A controller: registers with the manager and caches what it loaded.
template <class T, class M>
class AssetHolderController : public AssetHolderBase<T, M> {
 public:
  std::string defaultZone = "Default";

  Task LoadAllAssets(const std::string& label, const std::vector<std::any>& data) override { return this->RunLoad(label, data); }
  void RefreshToCurrentLable() override {}

 protected:
  virtual void Asset_Completed(const T& holder, const M& obj, const std::string& label) = 0;
  void Completed(const std::shared_ptr<IAssetHolder<T>>& item, const M& obj, const std::string& label) override {
    Asset_Completed(item->Holder(), obj, label);
  }
  std::string FallbackZone() const override { return defaultZone; }

  void Awake() override {
    AssetHolderManager::RegisterController(this);
    for (const auto& h : this->serialzeHolders) this->holders.push_back(std::make_shared<AssetHolder<T>>(h));
    this->OnAwake();
  }
  void OnDestroy() override {
    AssetHolderManager::UnregisterController(this);
    AssetHolderBase<T, M>::OnDestroy();
  }
};

// An item holder: not registered; loads its serialized holders when the scene
// starts, each with its zone or else the current label.
template <class T, class M>
class AssetHolderItem : public AssetHolderBase<T, M> {
 public:
  std::string Identity() const override { return ""; }
  Task LoadAllAssets(const std::string& label, const std::vector<std::any>& data) override { return this->RunLoad(label, data); }
  void RefreshToCurrentLable() override;

 protected:
  virtual void Asset_Completed(const T& holder, const M& obj, const std::string& group, const std::string& label) = 0;
  virtual void OnRefreshed(const std::string&) {}
  void Completed(const std::shared_ptr<IAssetHolder<T>>& item, const M& obj, const std::string& label) override {
    Asset_Completed(item->Holder(), obj, item->Group(), label);
  }
  void Missing(const std::string& address, std::shared_ptr<IAssetHolder<T>> item) override {
    dflog::Warning("ASSET HOLDER RESULT NULL <color=yellow>address: " + address + "</color> by " + this->Owner().Name());
    this->Asset_Fail(address, item);
  }
  std::string FallbackZone() const override;

  void Awake() override {
    for (const auto& h : this->serialzeHolders) this->holders.push_back(std::make_shared<AssetHolder<T>>(h));
    this->OnAwake();
  }
  void Start() override;
};

// A controller that collects what it loads by its holders' keys, for whoever asked.
template <class A, class M>
class AssetHolderReturnValueController : public AssetHolderController<A, M> {
 public:
  std::map<A, M> result;
  std::vector<std::shared_ptr<engine::assets::ResultOperation<std::map<A, M>>>> tcsList;

  std::shared_ptr<engine::assets::ResultOperation<std::map<A, M>>> InitializeTcs() {
    auto source = std::make_shared<engine::assets::ResultOperation<std::map<A, M>>>();
    tcsList.push_back(source);
    return source;
  }
  void AddResultValue(const A& key, const M& obj) { result[key] = obj; }

 protected:
  void OnLoaded(const std::vector<std::any>& data) override {
    if (data.empty()) return;
    using Source = std::shared_ptr<engine::assets::ResultOperation<std::map<A, M>>>;
    const Source* source = std::any_cast<Source>(&data.front());
    if (!source) return;
    // The fallbacks started by this load end first; the asker gets a copy, so a
    // later load does not change what it holds.
    auto src = *source;
    auto token = this->alive_;
    WhenAll(this->downloadTaskList, this->tcs)->OnCompleted([this, token, src] {
      src->SetResult(*token ? result : std::map<A, M>{});
      src->Finish(engine::assets::OperationStatus::Succeeded);
      if (*token) std::erase(tcsList, src);
    });
  }
};

template <class A, class M>
std::shared_ptr<engine::assets::ResultOperation<std::map<A, M>>> AssetHolderManager::LoadAssetsReturnValue(
    const std::string& identifier, const std::string& label) {
  auto* controller = instance ? dynamic_cast<AssetHolderReturnValueController<A, M>*>(instance->Find(identifier)) : nullptr;
  if (!controller) {
    auto failed = std::make_shared<engine::assets::ResultOperation<std::map<A, M>>>();
    failed->Finish(engine::assets::OperationStatus::Failed,
                   {engine::assets::ErrorKind::InvalidKey, "no return-value controller " + identifier});
    return failed;
  }
  auto source = controller->InitializeTcs();
  instance->OnPreSingleLoadAsset(label);
  controller->LoadAllAssets(label, {std::any(source)})->OnCompleted([label] {
    if (instance) instance->OnDoneSingleLoadAsset(label);
  });
  return source;
}

}  // namespace Senvara::Asset

namespace Senvara::Projects {

// The process-wide label of the themed assets and the project's scene managers.
class LumoraVessaAssetHolderManager : public Senvara::Asset::AssetHolderManager {
 public:
  struct State {
    std::string CurrentAssetLabel;
  };
  static inline std::string& CurrentAssetLabel = ClientContext::Part<State>().CurrentAssetLabel;
  // The label goes back to the player's theme.
  static void ResetToDefault();
  // The theme the player picked, when one is kept; else the theme-zone label of the
  // settings record for the player's country.
  static std::string PlayerTheme();
  // The label a match on `stadium` takes: the stadium's own theme by its name; a card's
  // stadium number ("0", "1": a banner, no theme of this game's) or none keeps the label
  // as it is (the player's theme, or the zone's the match came from).
  static std::string MatchLabel(const std::string& stadium);

 protected:
  void Start() override;
  void OnPreLoadAllAssets(const std::string& label) override { CurrentAssetLabel = label; }
  virtual void OnStart() {}
};

// The main menu's manager. A whole-scene load runs under one loading overlay.
class MMenuAssetHolderManager : public LumoraVessaAssetHolderManager {
 protected:
  void OnPreLoadAllAssets(const std::string& label) override;
  void OnDoneLoadAllAssets(const std::string& label) override;
};
class InGameAssetHolderManager : public LumoraVessaAssetHolderManager {};
class TournamentAssetHolderManager : public LumoraVessaAssetHolderManager {};

// The identities controllers register under.
struct AssetHolderIdentifier {
  static constexpr const char* GeneralGameObject = "general_gameobject";
  static constexpr const char* GeneralSpriteRenderer = "general_spriterenderer";
  static constexpr const char* EmojiesData = "emojies_data";
  static constexpr const char* GeneralSpriteAtlas = "general_spriteatlas";
  static constexpr const char* AdsSpriteAtlas = "ads_spriteatlas";
  static constexpr const char* ThemeSpriteAtlas = "theme_spriteatlas";
  static constexpr const char* MatchMakingSpriteAtlas = "matchmaking_spriteatlas";
  static constexpr const char* WinLossSpriteAtlas = "winloss_spriteatlas";
};

}  // namespace Senvara::Projects

namespace Senvara::Asset {

template <class T, class M>
void AssetHolderItem<T, M>::Start() {
  for (auto& item : this->serialzeHolders) {
    if (item.zone.empty()) item.zone = Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel;
    const std::string address = this->AddressFormula(item.group, item.zone);
    this->LoadOne(address, item.zone, std::make_shared<AssetHolder<T>>(item), false);
  }
}

template <class T, class M>
void AssetHolderItem<T, M>::RefreshToCurrentLable() {
  for (const auto& item : this->serialzeHolders) {
    const std::string address =
        this->AddressFormula(item.group, Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel);
    this->LoadOne(address, item.zone, std::make_shared<AssetHolder<T>>(item), false);
    OnRefreshed(item.group);
  }
}

// The default zone of the client settings.
std::string DefaultZoneOfSettings();

template <class T, class M>
std::string AssetHolderItem<T, M>::FallbackZone() const {
  return DefaultZoneOfSettings();
}

}  // namespace Senvara::Asset
