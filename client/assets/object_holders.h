#pragma once
// The holders that spawn objects and the one that dresses a world sprite: an object
// template is a downloaded layout of world decorations (sprites in the stadium's
// space), built under the holder's node; a texture becomes the picture a world
// sprite renderer draws (the renderer's own material, as the engine has it).

#include <map>
#include <string>

#include "client/assets/asset_holder_core.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/ref.h"

namespace Senvara::Asset {

using NodeRef = engine::Ref<engine::GameObject>;
using engine::assets::TextAsset;

// Builds the template under `node`; null (and a logged reason) when its text is not a
// layout of world sprites only. A downloaded template may add nothing a person could
// press or that reaches the network: only sprite renderers are allowed in it.
engine::GameObject* SpawnTemplate(const TextAsset& objectTemplate, engine::GameObject& node);
// Takes a spawned instance away at once (its sprites leave the view this frame).
void Unspawn(const NodeRef& instance);

class GameObjectAssetController : public AssetHolderController<NodeRef, TextAsset> {
 public:
  // The instance spawned last under each holder node.
  std::map<const engine::GameObject*, NodeRef> dictSpawned;

 protected:
  void Awake() override {
    defaultZone = DefaultZoneOfSettings();
    AssetHolderController::Awake();
  }
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return PlainFormula(g, l); }
  void Asset_Completed(const NodeRef& holder, const TextAsset& obj, const std::string& label) override;
};

class GameObjectAssetHolderController : public GameObjectAssetController {
 public:
  std::string Identity() const override { return "general_gameobject"; }
};

// Spawns its own holders' templates when the scene starts, one instance per group.
class GameobjectAssetHolder : public AssetHolderItem<NodeRef, TextAsset> {
 public:
  bool reverse = false;
  std::map<std::string, NodeRef> cache;

  void RefreshToCurrentLable() override;

 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override {
    return ObjectItemFormula(g, l, reverse);
  }
  void Asset_Completed(const NodeRef& holder, const TextAsset& obj, const std::string& group, const std::string& label) override;
  void OnRefreshed(const std::string& group) override;
  void OnDestroy() override;

 private:
  // What each group showed when the running refresh began.
  std::map<std::string, NodeRef> beforeRefresh_;
};

using SpriteRendererRef = engine::Ref<engine::fx::SpriteRenderer>;

// The texture of a world sprite: l+g+".jpg" (g+l+".jpg" reversed).
class MaterialAssetHolder : public AssetHolderItem<SpriteRendererRef, engine::assets::Sprite> {
 public:
  bool reverse = false;

 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return MaterialFormula(g, l, reverse); }
  void Asset_Completed(const SpriteRendererRef& holder, const engine::assets::Sprite& obj, const std::string&,
                       const std::string&) override {
    if (engine::fx::SpriteRenderer* r = holder.Get()) r->sprite = obj.file;
  }
};

}  // namespace Senvara::Asset
