#pragma once
// The simpler holders of branded and themed menu parts: a list of holders, one
// asset per holder for a label, a loading overlay while the batch runs, and on a
// missing asset the holder's default instead. Theme holders follow the theme
// event while enabled.

#include <memory>
#include <string>
#include <vector>

#include "client/assets/asset_tasks.h"
#include "client/assets/theme_events.h"
#include "platform/engine/component.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/log/log.h"

namespace Senvara::Middleware {

template <class T>
struct AssetHolder {
  std::string group;
  T holder{};
  bool enable = true;
  std::string defaultLabel = "Default";
  const std::string& Group() const { return group; }
  const T& Holder() const { return holder; }
  bool Enable() const { return enable; }
  const std::string& DefaultLabel() const { return defaultLabel; }
};

template <class T, class R>
class AssetHolderManager : public engine::Component {
 public:
  std::vector<AssetHolder<T>> holders;
  std::vector<std::shared_ptr<AssetHolder<T>>> AssetHolderList;
  std::vector<Task> allLoadTasks;

  void RegisterHolder(std::shared_ptr<AssetHolder<T>> holder) { AssetHolderList.push_back(std::move(holder)); }
  void UnregisterHolder(const std::shared_ptr<AssetHolder<T>>& holder) { std::erase(AssetHolderList, holder); }

 protected:
  void Awake() override {
    AssetHolderList.clear();
    for (const auto& h : holders) AssetHolderList.push_back(std::make_shared<AssetHolder<T>>(h));
    OnAwake();
  }
  virtual void OnAwake() {}
  virtual void OnAssetLoaded(const T& holder, const R& obj) = 0;
  virtual void OnAllAssetsLoaded() {}
  virtual void OnBeforeLoadAsset() {}
  virtual void OnAssetFailLoaded(const std::string& error, std::shared_ptr<AssetHolder<T>> item) = 0;

  // One batch for a label: each enabled holder loads group + label.
  void LoadAssets(const std::string& lable) {
    allLoadTasks.clear();
    OnBeforeLoadAsset();
    for (const auto& entry : AssetHolderList) {
      dflog::Info("<color=blue> set " + entry->Group() + " to : " + lable + " label </color>");
      if (!entry->Enable()) continue;
      const std::string address = entry->Group() + lable;
      dflog::Info("<color=green>address: " + address + "</color>");
      LoadAsset(entry, address);
    }
    auto token = Token();
    WhenAll(allLoadTasks)->OnCompleted([this, token] {
      if (*token) OnAllAssetsLoaded();
    });
  }

  void LoadAsset(std::shared_ptr<AssetHolder<T>> item, const std::string& label) {
    auto op = LoadAddress<R>(label);
    allLoadTasks.push_back(op);
    auto token = Token();
    op->OnCompleted([this, token, op = op.get(), item, label] {
      if (!*token) return;
      if (op->Result()) return OnAssetLoaded(item->Holder(), *op->Result());
      if (label != item->Group() + item->DefaultLabel()) return OnAssetFailLoaded(op->Exception().message, item);
      dflog::Warning("There Is No Asset With Label " + item->Group() + label);
    });
  }
};

// Shows the loading overlay for the span of each batch; a missing asset loads
// the holder's default.
template <class T, class R>
class BrandAssetHolderManager : public AssetHolderManager<T, R> {
 protected:
  void OnBeforeLoadAsset() override;
  void OnAllAssetsLoaded() override;
  void OnAssetFailLoaded(const std::string&, std::shared_ptr<AssetHolder<T>> item) override {
    dflog::Info("NO ASSET on " + item->Group() + ", Then Load Default Asset");
    this->LoadAsset(item, item->Group() + item->DefaultLabel());
  }
};

void ShowLoadingOverlay(bool show);

template <class T, class R>
void BrandAssetHolderManager<T, R>::OnBeforeLoadAsset() {
  ShowLoadingOverlay(true);
}
template <class T, class R>
void BrandAssetHolderManager<T, R>::OnAllAssetsLoaded() {
  ShowLoadingOverlay(false);
}

// Follows the theme event while enabled.
template <class T, class R>
class ThemeHolder : public BrandAssetHolderManager<T, R> {
 protected:
  void OnEnable() override {
    listener_ = ThemeManager::ThemeEvent.Register([this](const std::string& label) { this->LoadAssets(label); });
  }
  void OnDisable() override { ThemeManager::ThemeEvent.Unregister(listener_); }

 private:
  LabelEvent::Id listener_ = 0;
};

// The holder kinds these components change, and how a loaded sprite is shown on each.
using ImageHolderRef = engine::Ref<engine::ui::Image>;
using SpriteHolderRef = engine::Ref<engine::fx::SpriteRenderer>;
inline void ShowSprite(const ImageHolderRef& holder, const engine::assets::Sprite& obj) {
  if (auto* image = holder.Get()) image->sprite = obj.file;
}
inline void ShowSprite(const SpriteHolderRef& holder, const engine::assets::Sprite& obj) {
  if (auto* r = holder.Get()) r->sprite = obj.file;
}

// A holder-list component whose loaded sprite becomes its holder's picture.
template <class Base, class T>
class ShowsSprites : public Base {
 protected:
  void OnAssetLoaded(const T& holder, const engine::assets::Sprite& obj) override { ShowSprite(holder, obj); }
};

}  // namespace Senvara::Middleware

namespace Senvara::Asset {

using engine::assets::Sprite;
using Senvara::Middleware::ImageHolderRef;
using Senvara::Middleware::ShowsSprites;
using Senvara::Middleware::SpriteHolderRef;

// UI images that follow the theme.
class ThemeUIHolder : public ShowsSprites<Senvara::Middleware::ThemeHolder<ImageHolderRef, Sprite>, ImageHolderRef> {};

// Sprites in the stadium that follow the theme.
class ThemeSpriteHolder : public ShowsSprites<Senvara::Middleware::ThemeHolder<SpriteHolderRef, Sprite>, SpriteHolderRef> {};

// A shop item's pictures: the sprite named after the item's number inside the
// atlas of group + current label ("shop_Default[3]").
class ItemAssetHolder : public ShowsSprites<Senvara::Middleware::BrandAssetHolderManager<ImageHolderRef, Sprite>, ImageHolderRef> {
 public:
  int nomor = 0;
  void LoadAssets();
};

}  // namespace Senvara::Asset

namespace Senvara::Projects {

// A brand's pictures on a menu part. Its loads are its owner's to start: the menus
// start none, so the part shows the layout's own picture.
class BrandUiHolder
    : public Senvara::Middleware::ShowsSprites<Senvara::Middleware::BrandAssetHolderManager<Senvara::Middleware::ImageHolderRef,
                                                                                            engine::assets::Sprite>,
                                               Senvara::Middleware::ImageHolderRef> {};

}  // namespace Senvara::Projects

// A brand's own button picture, loaded as the brand holders load (nothing starts it).
class DedicatedButtonHolder
    : public Senvara::Middleware::ShowsSprites<Senvara::Middleware::BrandAssetHolderManager<Senvara::Middleware::ImageHolderRef,
                                                                                          engine::assets::Sprite>,
                                             Senvara::Middleware::ImageHolderRef> {};
