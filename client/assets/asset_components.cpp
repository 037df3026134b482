/*
 * Registers factories that turn a layout's JSON entries into components of the assets subsystem. A
 * factory adds its component at once and reads plain properties straight away, while references to
 * other objects go through the LayoutBinder. Holder lists take one of two paths: ForEachHolder
 * defers the path lookup with Later and appends a record when the object is found, whereas
 * RegisterHolderList creates its records first and binds their holder fields afterwards. The
 * controllers then form addresses from the groups and zones stored here.
 */
#include "client/assets/asset_components.h"

#include <functional>
#include <type_traits>

#include "client/assets/asset_controllers.h"
#include "client/assets/asset_downloader_ui.h"
#include "client/assets/brand_holders.h"
#include "client/assets/label_preloader.h"
#include "client/assets/menu_card_holder.h"
#include "client/assets/object_holders.h"
#include "client/assets/pack_panel.h"
#include "client/assets/theme_dropdown_select.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// "holders": [{"group": "background", "holder": "Background", "zone": ""}], the
// holder being the path of an object with a `Target` (an image, or a sprite renderer
// in the world), or of the object itself; `add` gets each once the layout is built.
template <class Target>
using AddHolder = std::function<void(const std::string& group, Target* target, const std::string& zone)>;
// Shared walk over a "holders" array: reads the three strings of an entry now and defers the
// lookup, so a path may point to an object that comes later in the layout. `kind` is used just for
// the error message. A missing or non-array "holders" leaves the component without records.
template <class Target>
void ForEachHolder(const Json& p, LayoutBinder& b, const char* kind, AddHolder<Target> add) {
  if (!p.contains("holders") || !p["holders"].is_array()) return;
  // Taken now, because the deferred callback runs after the binder has moved on and Current()
  // could then name another object.
  engine::GameObject* scope = b.Current();
  for (const Json& h : p["holders"]) {
    const std::string group = Read<std::string>(h, "group", "");
    const std::string path = Read<std::string>(h, "holder", "");
    const std::string zone = Read<std::string>(h, "zone", "");
    // The strings are captured by value since they end with this loop pass. The binder is captured
    // by reference and `kind` as a bare pointer, so both must outlive the deferred callbacks; the
    // callers here pass string literals for `kind`.
    b.Later([add, &b, scope, group, path, zone, kind] {
      engine::GameObject* object = b.Find(path, scope);
      Target* target = nullptr;
      // A GameObject is the thing found by path, not a component on it, so that case skips
      // GetComponent; the branch is chosen at compile time.
      if constexpr (std::is_same_v<Target, engine::GameObject>) target = object;
      else target = object ? object->GetComponent<Target>() : nullptr;
      // Covers both a path that leads nowhere and an object without the wanted component. The
      // entry is logged and left out; the other entries still bind.
      if (!target) {
        engine::ui::LogLayoutError(b.Source(), "asset holder " + group + ": no " + kind + " at " + path);
        return;
      }
      add(group, target, zone);
    });
  }
}
using AddImageHolder = AddHolder<engine::ui::Image>;
void ForEachImageHolder(const Json& p, LayoutBinder& b, AddImageHolder add) {
  ForEachHolder<engine::ui::Image>(p, b, "image", std::move(add));
}

// Appends image records to serialzeHolders once the lookups run. The controller is held by raw
// pointer, so it must still exist then. AssetHolderController copies serialzeHolders into its
// working list in Awake, so a record added after that would not take part in its loads.
template <class Controller>
void BindImageHolders(Controller* c, const Json& p, LayoutBinder& b) {
  ForEachImageHolder(p, b, [c](const std::string& group, engine::ui::Image* image, const std::string& zone) {
    c->serialzeHolders.push_back({group, Senvara::Asset::ImageRef(image), zone});
  });
}

// A card's records: every record gets the card's sprite.
void BindCardRecords(MenuCardHolder* card, const Json& p, LayoutBinder& b) {
  // The zone is read like the others but dropped, as a card record is made of a group and an
  // image.
  ForEachImageHolder(p, b, [card](const std::string& group, engine::ui::Image* image, const std::string&) {
    card->holders.push_back({group, CardImageRef(image)});
  });
}

// The holders are objects with a sprite renderer in the world.
template <class Controller>
void BindSpriteHolders(Controller* c, const Json& p, LayoutBinder& b) {
  ForEachHolder<engine::fx::SpriteRenderer>(
      p, b, "sprite renderer", [c](const std::string& group, engine::fx::SpriteRenderer* renderer, const std::string& zone) {
        c->serialzeHolders.push_back({group, Senvara::Asset::SpriteRendererRef(renderer), zone});
      });
}

// The holders are nodes of the scene: what is spawned goes under them.
template <class Controller>
void BindNodeHolders(Controller* c, const Json& p, LayoutBinder& b) {
  ForEachHolder<engine::GameObject>(p, b, "node", [c](const std::string& group, engine::GameObject* node, const std::string& zone) {
    c->serialzeHolders.push_back({group, Senvara::Asset::NodeRef(node), zone});
  });
}

// Registers a controller of world sprites under the layout name `type`. The component is added
// before its holders are bound, because the deferred callbacks write into it.
template <class Controller>
void RegisterSpriteController(const char* type) {
  RegisterComponentType(type, [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<Controller>();
    // Only controllers derived from SpriteRendererAtlasController have reverseAddress. With a
    // plain if, SpriteAssetHolderController would not compile here.
    if constexpr (std::is_base_of_v<Senvara::Asset::SpriteRendererAtlasController, Controller>)
      c->reverseAddress = Read<bool>(p, "reverseAddress", false);
    BindSpriteHolders(c, p, b);
  });
}

template <class Controller>
void RegisterImageController(const char* type) {
  RegisterComponentType(type, [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    BindImageHolders(o.AddComponent<Controller>(), p, b);
  });
}

// A holder-list component of the brand and theme holders:
// "holders": [{"group": "Logo", "holder": "BrandLogo", "defaultLabel": "Default", "enable": true}].
template <class Holders>
void RegisterHolderList(const char* type) {
  // Fills the list in two passes: first the plain values of all records, then the references,
  // because push_back can move the records and a place bound earlier would dangle.
  RegisterComponentType(type, [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* t = o.AddComponent<Holders>();
    if (!p.contains("holders") || !p["holders"].is_array()) return;
    for (const Json& h : p["holders"]) {
      // The record type is taken from the component's own list, so one template serves lists with
      // different record types, provided they have group, enable, defaultLabel and holder.
      typename decltype(t->holders)::value_type record;
      record.group = Read<std::string>(h, "group", "");
      record.enable = Read<bool>(h, "enable", true);
      // The record's initial defaultLabel is the fallback, so an entry without that key keeps what
      // its type starts with.
      record.defaultLabel = Read<std::string>(h, "defaultLabel", record.defaultLabel);
      // Exactly one record is added per JSON entry, even when its group is empty. The second pass
      // pairs t->holders[i] with p["holders"][i], so skipping an entry here would bind later
      // records to the wrong objects.
      t->holders.push_back(record);
    }
    // Bound once the list stops growing: the binder keeps the field's place.
    for (std::size_t i = 0; i < t->holders.size(); ++i)
      b.Bind(Json{{"holder", Read<std::string>(p["holders"][i], "holder", "")}}, "holder", t->holders[i].holder);
  });
}

}  // namespace

// Must run before a layout that names these types is built. The static flag makes later calls
// return at once, including the pack panel registration at the end.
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
  // The image controllers share the binding and differ in identity: "theme_spriteatlas" here,
  // "general_spriterenderer" and "winloss_spriteatlas" for the next two.
  RegisterImageController<Senvara::Asset::ThemeAtlasHolderController>("ThemeAtlasHolderController");
  RegisterImageController<Senvara::Asset::ImageAssetHolderController>("ImageAssetHolderController");
  RegisterImageController<Senvara::Asset::WinLossAssetsHolder>("WinLossAssetsHolder");
  RegisterSpriteController<Senvara::Asset::SpriteAssetHolderController>("SpriteAssetHolderController");
  RegisterSpriteController<Senvara::Asset::SpriteAtlasHolderController>("SpriteAtlasHolderController");
  // Inherits the identity "general_spriteatlas" and the address formula from
  // SpriteAtlasHolderController; what it adds is a layout name of its own.
  RegisterSpriteController<Senvara::Asset::SpriteAtlasStadiumHolderController>("SpriteAtlasStadiumHolderController");
  RegisterSpriteController<Senvara::Asset::AdsSpriteRendererAtlasController>("AdsSpriteRendererAtlasController");
  // The match scene's theme manager (its label is the current one) and the component
  // that announces the current label when the scene starts.
  RegisterComponentType("InGameThemeManager", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<InGameThemeManager>();
  });
  RegisterComponentType("BrandAssetManager", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<BrandAssetManager>();
  });
  // A sprite in the world: "position" and "size" in world units, "rotation" in degrees.
  RegisterComponentType("SpriteRenderer", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    auto* r = o.AddComponent<engine::fx::SpriteRenderer>();
    r->sprite = Read<std::string>(p, "sprite", "");
    const auto position = Read<std::vector<float>>(p, "position", {0, 0});
    const auto size = Read<std::vector<float>>(p, "size", {1, 1});
    // A list that does not hold exactly two numbers is ignored: "position": [3] leaves the
    // renderer's initial position, while an absent key gives 0, 0. Size works the same way, with
    // 1, 1 when absent.
    if (position.size() == 2) r->position = {position[0], position[1]};
    if (size.size() == 2) r->size = {size[0], size[1]};
    r->rotation = Read<float>(p, "rotation", 0);
    r->sortingOrder = Read<int>(p, "sortingOrder", engine::fx::SpriteRenderer::kPitch);
    // The current colour is handed over as the fallback, and without the key it is not touched.
    if (p.contains("color")) r->color = engine::ui::ReadColor(p["color"], r->color);
  });
  // An item holder, unlike the controllers above, does not register with the scene's manager; it
  // loads its serialzeHolders itself in Start. `reverse` goes into its address formula.
  RegisterComponentType("ImageAssetHolder", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<Senvara::Asset::ImageAssetHolder>();
    h->reverse = Read<bool>(p, "reverse", false);
    BindImageHolders(h, p, b);
  });
  RegisterComponentType("GameObjectAssetHolderController", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    BindNodeHolders(o.AddComponent<Senvara::Asset::GameObjectAssetHolderController>(), p, b);
  });
  RegisterComponentType("GameobjectAssetHolder", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<Senvara::Asset::GameobjectAssetHolder>();
    h->reverse = Read<bool>(p, "reverse", false);
    BindNodeHolders(h, p, b);
  });
  RegisterComponentType("MaterialAssetHolder", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<Senvara::Asset::MaterialAssetHolder>();
    h->reverse = Read<bool>(p, "reverse", false);
    // Despite the component's name, its holders are looked up as sprite renderers, so a path to an
    // object without one is logged and skipped.
    BindSpriteHolders(h, p, b);
  });
  RegisterComponentType("MenuCardHolder", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* card = o.AddComponent<MenuCardHolder>();
    b.Bind(p, "brandText", card->brandText);
    card->cardKey = Read<std::string>(p, "cardKey", "");
    BindCardRecords(card, p, b);
  });
  RegisterComponentType("MenuCardsController", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<Senvara::Projects::MenuCardsController>();
  });
  RegisterComponentType("AddressableDownloader", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* d = o.AddComponent<Senvara::Projects::AddressableDownloader>();
    // The layout key has the same spelling as the field, "preLoadLable"; a layout with another
    // spelling gets an empty label.
    d->preLoadLable = Read<std::string>(p, "preLoadLable", "");
    b.Bind(p, "_updateObj", d->_updateObj);
    b.Bind(p, "_slider", d->_slider);
    b.Bind(p, "loadingText", d->loadingText);
  });
  RegisterComponentType("SpriteLoader", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<Senvara::Projects::SpriteLoader>();
    s->address = Read<std::string>(p, "address", "");
    s->downloadOnStart = Read<bool>(p, "downloadOnStart", false);
    b.Bind(p, "_placeHolder", s->_placeHolder);
  });
  RegisterComponentType("ThemeDropdownSelect", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* d = o.AddComponent<Senvara::Projects::ThemeDropdownSelect>();
    b.Bind(p, "dropdownSelectTheme", d->dropdownSelectTheme);
    // The layout key is "options" although the field is called themes.
    d->themes = Read<std::vector<std::string>>(p, "options", {});
    d->raiseThemeEvent = Read<bool>(p, "raiseThemeEvent", false);
  });
  RegisterHolderList<Senvara::Asset::ThemeUIHolder>("ThemeUIHolder");
  RegisterHolderList<Senvara::Asset::ThemeSpriteHolder>("ThemeSpriteHolder");
  RegisterHolderList<Senvara::Projects::BrandUiHolder>("BrandUiHolder");
  RegisterHolderList<DedicatedButtonHolder>("DedicatedButtonHolder");
  RegisterPackPanelComponents();
}
