#pragma once
// The downloadable pack panel: from catalogue keys it finds the sprite-atlas packs,
// asks each one's download size and shows a row for every pack not yet here; a row
// downloads its pack with a progress bar. A failed download says so and the row can
// be pressed again; a finished one is no longer pressable.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/assets/asset_operation.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class AddressableList : public engine::Component {
 public:
  std::string headerText;
  engine::Ref<engine::ui::Button> btnDownload;
  engine::Ref<engine::ui::Text> headerTxt, _updateTxt, currentdownloadTxt, statusTxt;
  engine::Ref<engine::ui::Image> _sliderImage;
  std::string key;
  engine::assets::DownloadHandle preloadOp;
  bool loaded = false;

  void Init();
  void OnClickDownload();
  void OnPreLoadComplete(const engine::assets::DownloadHandle& handle);

 private:
  engine::Routine DownloadResource();
  engine::Routine LoadAllAssets();
  bool busy_ = false;
};

class AddressableWithBundles : public engine::Component {
 public:
  std::map<std::string, std::string> stringDictionary;  // pack -> size in bytes, as text
  std::vector<std::string> keys;
  std::vector<engine::Ref<AddressableList>> listObj;
  std::string addressableListPrefab = "PackRow";  // the row's template
  engine::Ref<engine::GameObject> parentList;
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Button> openBtn;  // the menu's button: looks for the packs again
  engine::Ref<engine::CanvasGroup> cg;
  engine::Ref<engine::GameObject> noneTxt;  // shown instead of rows when every pack is here

  void ShowPanel(bool val);
  void CLosePanel() { ShowPanel(false); }
  bool IsShown() const { return cg.Get() && cg.Get()->alpha > 0; }
  // Looks for the packs again (the panel's button in the menu calls it).
  void Refresh();
  void SpawnList();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadAndAssociateResultWithKey(std::vector<std::string> searchKeys);
};

// The "%"-text of a row: the fraction of the download, 0 when the total is unknown.
std::string RowPercentText(std::int64_t downloaded, std::int64_t total);

void RegisterPackPanelComponents();
