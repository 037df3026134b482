#pragma once
// The concrete controllers and item holders of UI images: each fills in its
// identity, its address formula (formulas.h) and how a sprite is applied (the
// image shows the sprite's file).

#include "client/assets/asset_holder_core.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"

namespace Senvara::Asset {

using ImageRef = engine::Ref<engine::ui::Image>;
using engine::assets::Sprite;

class ImageAssetController : public AssetHolderController<ImageRef, Sprite> {
 protected:
  void Awake() override {
    defaultZone = DefaultZoneOfSettings();
    AssetHolderController::Awake();
  }
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return PlainFormula(g, l); }
  void Asset_Completed(const ImageRef& holder, const Sprite& obj, const std::string&) override {
    if (engine::ui::Image* image = holder.Get()) image->sprite = obj.file;
  }
};

class ImageAssetHolderController : public ImageAssetController {
 public:
  std::string Identity() const override { return "general_spriterenderer"; }
};

class ThemeAtlasHolderController : public ImageAssetController {
 public:
  std::string Identity() const override { return "theme_spriteatlas"; }

 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return ThemeAtlasFormula(g, l); }
};

class WinLossAssetsHolder : public ThemeAtlasHolderController {
 public:
  std::string Identity() const override { return "winloss_spriteatlas"; }
};

class ImageAssetHolder : public AssetHolderItem<ImageRef, Sprite> {
 public:
  bool reverse = false;
  // Loads every serialized holder again (a scene may bind it to a control).
  void Refresh() {
    dflog::Error("-----REFRESHED----");
    Start();
  }

 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override {
    return ImageItemFormula(g, l, reverse);
  }
  void Asset_Completed(const ImageRef& holder, const Sprite& obj, const std::string&, const std::string&) override {
    if (engine::ui::Image* image = holder.Get()) image->sprite = obj.file;
  }
};

}  // namespace Senvara::Asset
