#include "client/assets/asset_components.h"

#include "client/assets/asset_controllers.h"
#include "client/assets/asset_downloader_ui.h"
#include "client/assets/pack_panel.h"
#include "client/assets/theme_dropdown_select.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// "holders": [{"group": "background", "holder": "Background", "zone": ""}], the
// holder being the path of an object with an image.
template <class Controller>
void BindImageHolders(Controller* c, const Json& p, LayoutBinder& b) {
  if (!p.contains("holders") || !p["holders"].is_array()) return;
  engine::GameObject* scope = b.Current();
  for (const Json& h : p["holders"]) {
    const std::string group = Read<std::string>(h, "group", "");
    const std::string path = Read<std::string>(h, "holder", "");
    const std::string zone = Read<std::string>(h, "zone", "");
    b.Later([c, &b, scope, group, path, zone] {
      engine::GameObject* target = b.Find(path, scope);
      engine::ui::Image* image = target ? target->GetComponent<engine::ui::Image>() : nullptr;
      if (!image) {
        engine::ui::LogLayoutError(b.Source(), "asset holder " + group + ": no image at " + path);
        return;
      }
      c->serialzeHolders.push_back({group, Senvara::Asset::ImageRef(image), zone});
    });
  }
}

template <class Controller>
void RegisterImageController(const char* type) {
  RegisterComponentType(type, [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    BindImageHolders(o.AddComponent<Controller>(), p, b);
  });
}

}  // namespace

void RegisterAssetComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterComponentType("AssetDownloaderUi", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* ui = o.AddComponent<LumoraPro::AssetDownloader::AssetDownloaderUi>();
    b.Bind(p, "_uiContainer", ui->_uiContainer);
    b.Bind(p, "_progressDownloadImage", ui->_progressDownloadImage);
    b.Bind(p, "_progressDownloadText", ui->_progressDownloadText);
    b.Bind(p, "_progressDownloadSizeText", ui->_progressDownloadSizeText);
    b.Bind(p, "_retryDownloadButton", ui->_retryDownloadButton);
  });
  RegisterComponentType("MMenuAssetHolderManager", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<Senvara::Projects::MMenuAssetHolderManager>();
  });
  RegisterComponentType("InGameAssetHolderManager", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  });
  RegisterImageController<Senvara::Asset::ThemeAtlasHolderController>("ThemeAtlasHolderController");
  RegisterImageController<Senvara::Asset::ImageAssetHolderController>("ImageAssetHolderController");
  RegisterImageController<Senvara::Asset::WinLossAssetsHolder>("WinLossAssetsHolder");
  RegisterComponentType("ImageAssetHolder", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<Senvara::Asset::ImageAssetHolder>();
    h->reverse = Read<bool>(p, "reverse", false);
    BindImageHolders(h, p, b);
  });
  RegisterComponentType("ThemeDropdownSelect", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* d = o.AddComponent<Senvara::Projects::ThemeDropdownSelect>();
    b.Bind(p, "dropdownSelectTheme", d->dropdownSelectTheme);
    d->themes = Read<std::vector<std::string>>(p, "options", {});
  });
  RegisterPackPanelComponents();
}
