#pragma once
// The concrete controllers and item holders of UI images and of sprites in the
// world: each fills in its identity, its address formula (formulas.h) and how a
// sprite is applied (the image or the world's sprite renderer shows its file).

#include "client/assets/asset_holder_core.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"

namespace Senvara::Asset {

using ImageRef = engine::Ref<engine::ui::Image>;
using SpriteRendererRef = engine::Ref<engine::fx::SpriteRenderer>;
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

// World sprites by the plain formula g+l.
class SpriteRendererAssetController : public AssetHolderController<SpriteRendererRef, Sprite> {
 protected:
  void Awake() override {
    defaultZone = DefaultZoneOfSettings();
    AssetHolderController::Awake();
  }
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return PlainFormula(g, l); }
  void Asset_Completed(const SpriteRendererRef& holder, const Sprite& obj, const std::string&) override {
    if (engine::fx::SpriteRenderer* r = holder.Get()) r->sprite = obj.file;
  }
};

class SpriteAssetHolderController : public SpriteRendererAssetController {
 public:
  std::string Identity() const override { return "general_spriterenderer"; }
};

// World sprites from an atlas: g[l], or l[g] with reverseAddress.
class SpriteRendererAtlasController : public SpriteRendererAssetController {
 public:
  bool reverseAddress = false;

 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override {
    return GeneralAtlasFormula(g, l, reverseAddress);
  }
};

class SpriteAtlasHolderController : public SpriteRendererAtlasController {
 public:
  std::string Identity() const override { return "general_spriteatlas"; }
};

// The stadium's own pictures (its grounds and the marks on its grass).
class SpriteAtlasStadiumHolderController : public SpriteAtlasHolderController {};

// The boards round the pitch: the brands' pictures, by the same atlas formula.
class AdsSpriteRendererAtlasController : public SpriteRendererAtlasController {
 public:
  std::string Identity() const override { return "ads_spriteatlas"; }
};

}  // namespace Senvara::Asset
