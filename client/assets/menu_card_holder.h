#pragma once
// Cards whose pictures are sprites named after a brand, zone or mode inside the
// atlas of an asset label. A card asks where its address lives, loads it and sets
// its pictures; while enabled it also follows the menus' card event, which
// carries an address for every listening card to load.

#include <memory>
#include <string>
#include <vector>

#include "client/assets/asset_holder_core.h"
#include "client/assets/asset_tasks.h"
#include "client/assets/brand.h"
#include "client/services/menu_card_event.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

// Whether the asset system can say where an address lives: ends with the number
// of locations found (0 for none) and whether the look-up's handle is still valid.
struct CardLocations {
  std::size_t count = 0;
  bool valid = false;
};
std::shared_ptr<engine::assets::ResultOperation<CardLocations>> LookUpCardAddress(const std::string& address);

template <class T, class R>
class AssetsCardManager : public engine::Component {
 public:
  struct AssetHolder {
    std::string group;  // not part of the address: every record gets the same asset
    T holder{};
  };
  std::vector<AssetHolder> holders;

 protected:
  virtual void Asset_Completed(const T& /*holder*/, const R& /*obj*/) {}
};

template <class T, class R>
class CardHolder : public AssetsCardManager<T, R> {
 public:
  // Every record loads the asset at the address n.
  virtual void LoadAssets(const std::string& n) {
    for (const auto& record : this->holders) LoadRecord(n, record.holder, true);
  }
  // Every record loads label + holder; a card missing from a label other than the
  // default zone is loaded once more from the default zone. The task ends when
  // every record's load (and retry) has ended.
  virtual Task LoadAssets(const std::string& label, const std::string& holder) {
    std::vector<Task> loads;
    for (const auto& record : this->holders) loads.push_back(LoadWithRetry(label, holder, record.holder));
    return WhenAll(loads);
  }
  void SetThemeAssets(const std::string& n) { LoadAssets(n); }

 protected:
  void OnEnable() override { EnableStep(); }
  void OnDisable() override { DisableStep(); }
  virtual void EnableStep() {
    subscriptions_.push_back(MenuCardEvent::Register([this](const std::string& n) { OnThemeEvent(n); }));
  }
  virtual void DisableStep() {
    if (subscriptions_.empty()) return;
    MenuCardEvent::Unregister(subscriptions_.back());
    subscriptions_.pop_back();
  }
  virtual void OnThemeEvent(const std::string& n) { SetThemeAssets(n); }

 private:
  // The look-up, then the load; a result is applied only while the card lives.
  Task LoadRecord(const std::string& address, T target, bool logLocations) {
    auto done = std::make_shared<engine::AsyncOperation>();
    auto token = this->Token();
    auto lookUp = LookUpCardAddress(address);
    lookUp->OnCompleted([this, token, lookUp = lookUp.get(), address, target, logLocations, done] {
      const CardLocations found = lookUp->Result().value_or(CardLocations{});
      if (logLocations) dflog::Info("address: " + address + " loc: " + std::to_string(found.count));
      if (!*token || !found.valid) return done->Complete();
      auto load = LoadAddress<R>(address);
      load->OnCompleted([this, token, load = load.get(), target, done] {
        if (*token && load->Result()) this->Asset_Completed(target, *load->Result());
        done->Complete();
      });
    });
    return done;
  }

  Task LoadWithRetry(const std::string& label, const std::string& holder, T target) {
    auto done = std::make_shared<engine::AsyncOperation>();
    auto token = this->Token();
    const std::string address = label + holder;
    auto lookUp = LookUpCardAddress(address);
    lookUp->OnCompleted([this, token, lookUp = lookUp.get(), label, holder, address, target, done] {
      if (!*token || !lookUp->Result().value_or(CardLocations{}).valid) return done->Complete();
      auto load = LoadAddress<R>(address);
      load->OnCompleted([this, token, load = load.get(), label, holder, target, done] {
        if (!*token) return done->Complete();
        if (load->Result()) {
          this->Asset_Completed(target, *load->Result());
          return done->Complete();
        }
        const std::string zone = Senvara::Asset::DefaultZoneOfSettings();
        if (label == zone) return done->Complete();  // the card keeps its picture
        LoadWithRetry(zone, holder, target)->OnCompleted([done] { done->Complete(); });
      });
    });
    return done;
  }

  std::vector<engine::ListenerId> subscriptions_;
};

using CardImageRef = engine::Ref<engine::ui::Image>;

// A menu card: the brand's or zone's name and pictures. `cardKey` is the card's
// own sprite key ("[OneOnOneCard]") for a card that follows the scene's theme
// (MenuCardsController); empty for cards their menu loads.
class MenuCardHolder : public CardHolder<CardImageRef, engine::assets::Sprite> {
 public:
  engine::Ref<engine::ui::Text> brandText;
  Brand brand;
  ChillZone chill_zone;
  std::string cardKey;

  void LoadAssets(const std::string& lable) override;
  Task LoadAssets(const std::string& label, const std::string& holder) override {
    return CardHolder::LoadAssets(label, holder);
  }
  // Shown only on the online menu (a scene may bind it).
  void MenuChanged(const std::string& menu);

 protected:
  void Asset_Completed(const CardImageRef& holder, const engine::assets::Sprite& obj) override {
    if (engine::ui::Image* image = holder.Get()) image->sprite = obj.file;
  }
  void Start() override { EnableStep(); }
  void OnDestroy() override { DisableStep(); }
};

namespace Senvara::Projects {

// Takes part in the scene's whole loads: every card under its object with a
// card key loads its sprite from the atlas of the label being loaded, so the
// cards change with the theme, under the same loading overlay.
class MenuCardsController : public engine::Component, public Senvara::Asset::ILoadAssetsController {
 public:
  std::string Identity() const override { return "menu_cards"; }
  Task LoadAllAssets(const std::string& label, const std::vector<std::any>& data) override;
  void RegisterAssetHolder(const std::string&, const std::string&, std::any) override {}
  void RefreshToCurrentLable() override;

 protected:
  void Awake() override { Senvara::Asset::AssetHolderManager::RegisterController(this); }
  void OnDestroy() override { Senvara::Asset::AssetHolderManager::UnregisterController(this); }
};

}  // namespace Senvara::Projects
