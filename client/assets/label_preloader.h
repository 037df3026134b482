#pragma once
// Content fetched outside the start-up download: a preloader that makes sure
// everything under one catalogue label is here (an update bar and a percentage
// while it downloads) and then loads the label's sprites, and a sprite loader
// that puts one sprite, by address or "atlas[name]", into an image.

#include <string>
#include <vector>

#include "platform/engine/assets/asset_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace Senvara::Projects {

// The text of the preloader's progress: the whole percent, the fraction dropped.
std::string DownloadingUpdatesText(float percentComplete);

class AddressableDownloader : public engine::Component {
 public:
  std::string preLoadLable;
  engine::assets::DownloadHandle preloadOp;
  engine::Ref<engine::GameObject> _updateObj;
  engine::Ref<engine::ui::Slider> _slider;
  engine::Ref<engine::ui::Text> loadingText;
  std::vector<engine::assets::Sprite> typeData;
  bool loaded = false;

  void LoadPreload();
  void DownloadUpdate();
  void OnPreLoadComplete(const engine::assets::Operation& handle);
  engine::Routine LoadAllAssets();
  bool Downloading() const { return preloadOp && preloadOp->IsValid(); }

 protected:
  void Start() override { LoadPreload(); }
  void Update() override;

 private:
  void Failed(const std::string& what);
  bool asking_ = false;  // a size query or load under way
};

class SpriteLoader : public engine::Component {
 public:
  std::string address;
  engine::Ref<engine::ui::Image> _placeHolder;
  bool downloadOnStart = false;

  void LoadPreload();
  void SpriteLoaded(const engine::assets::ResultOperation<engine::assets::Sprite>& handle);

 protected:
  void Start() override {
    if (downloadOnStart) LoadPreload();
  }
};

}  // namespace Senvara::Projects
