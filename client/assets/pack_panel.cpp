/*
 * Finds sprite-atlas packs by catalogue key, lists those with bytes left to fetch and lets each
 * row fetch its own. The panel's Refresh starts a search, whose size queries fill
 * stringDictionary; the last answer calls SpawnList, which builds the rows. A press on a row asks
 * for the size again, then either loads the atlases or downloads the pack, and busy_ holds off
 * further presses meanwhile. Results arrive in callbacks, which test the component's token before
 * touching its members.
 */
#include "client/assets/pack_panel.h"

#include <cstdio>

#include "client/services/localized_text.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using engine::assets::AssetSystem;
using engine::assets::OperationStatus;

// Six significant digits at most, trailing zeros dropped: 50 of 200 bytes gives "25 %", 1 of 3
// gives "33.3333 %". A total of zero or less gives "0 %" instead of a division by zero.
std::string RowPercentText(std::int64_t downloaded, std::int64_t total) {
  const double fraction = total > 0 ? static_cast<double>(downloaded) / static_cast<double>(total) : 0.0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", fraction * 100.0);
  return std::string(buffer) + " %";
}

// ---- the row

void AddressableList::Init() {
  // headerText is read here once, so it must be set before Init; key is read only at a press. Each
  // call adds another listener, so Init runs once per row.
  if (auto* t = headerTxt.Get()) t->SetText(headerText);
  if (auto* b = btnDownload.Get()) b->onClick.AddListener([this] { OnClickDownload(); });
}

void AddressableList::OnClickDownload() {
  dflog::Info("pack row " + Owner().Name());
  AssetSystem* system = AssetSystem::Current();
  if (loaded || busy_ || !system) return;
  // Set before the query starts, because its answer may come much later and a second press must
  // not start another. OnPreLoadComplete or the end of LoadAllAssets clears it.
  busy_ = true;
  auto size = system->GetDownloadSizeAsync(key);
  auto token = Token();
  // The callback takes a plain pointer to its operation: a shared one held by the operation's own
  // callback would keep it alive through itself.
  size->OnCompleted([this, token, size = size.get()] {
    if (!*token) return;
    dflog::Info("pack " + key + " size " + std::to_string(size->Result().value_or(0)));
    // A failed query also reads as 0 bytes, so the status is tested too: only a successful answer
    // of 0 loads the atlases at once. A failure goes on to the download, whose completion then
    // tells the player the outcome.
    if (size->Status() == OperationStatus::Succeeded && size->Result().value_or(0) <= 0) StartRoutine(LoadAllAssets());
    else StartRoutine(DownloadResource());
  });
}

engine::Routine AddressableList::DownloadResource() {
  if (auto* bar = _sliderImage.Get()) {
    bar->SetFillAmount(0);
    bar->Owner().SetActive(true);
    if (auto* t = currentdownloadTxt.Get()) t->SetText("0"), t->Owner().SetActive(true);
    if (auto* t = statusTxt.Get()) t->SetText(Localize("Ui.Pack.MatchmakingResource")), t->Owner().SetActive(true);
  }
  if (auto* t = _updateTxt.Get()) t->SetText(Localize("Ui.Pack.PleaseWait")), t->Owner().SetActive(true);
  preloadOp = AssetSystem::Current()->DownloadDependenciesAsync(key, false);
  // This local handle keeps the operation alive across the waits below, whatever becomes of
  // preloadOp.
  auto op = preloadOp;
  auto token = Token();
  // Held weakly for the same reason as in OnClickDownload; lock() turns it back into the handle
  // OnPreLoadComplete expects.
  op->OnCompleted([this, token, op = std::weak_ptr<engine::assets::Operation>(op)] {
    if (*token)
      if (auto done = op.lock()) OnPreLoadComplete(done);
  });
  // Only the progress is drawn here, once a frame; the closing texts come from OnPreLoadComplete.
  while (!op->IsDone()) {
    const auto status = op->GetDownloadStatus();
    const double total = static_cast<double>(status.TotalBytes) / 1e6;
    // The scaling to millions cancels out: 5,000,000 of 20,000,000 bytes is 5 / 20, a fill of 0.25
    // beside the text "25 %". An unknown total keeps the bar empty.
    const float fraction = total > 0 ? static_cast<float>(static_cast<double>(status.DownloadedBytes) / 1e6 / total) : 0.0f;
    if (auto* bar = _sliderImage.Get()) bar->SetFillAmount(fraction);
    if (auto* t = currentdownloadTxt.Get()) t->SetText(RowPercentText(status.DownloadedBytes, status.TotalBytes));
    co_await engine::WaitForEndOfFrame();
  }
}

void AddressableList::OnPreLoadComplete(const engine::assets::DownloadHandle& handle) {
  // Cleared before the status is looked at, so that a failed row, which keeps its listener, can
  // start over from the size query.
  busy_ = false;
  dflog::Info("OnPreloadComplete, Result : <color=green> " + std::string(engine::assets::StatusName(handle->Status())) +
              "</color>");
  if (handle->Status() != OperationStatus::Succeeded) {
    // A failed download is not done: the row says so and can be pressed again.
    if (auto* t = statusTxt.Get()) t->SetText(Localize("Ui.DownloadFailed"));
    if (auto* t = _updateTxt.Get()) t->SetText(Localize("Ui.Pack.PressToTryAgain"));
    return;
  }
  if (auto* t = currentdownloadTxt.Get()) t->SetText("100 %");
  if (auto* t = statusTxt.Get()) t->SetText(Localize("Ui.Done"));
  // This path leaves `loaded` false, so the guard in OnClickDownload would let another press
  // through; dropping the listeners is what ends the row's presses.
  if (auto* b = btnDownload.Get()) b->onClick.RemoveAllListeners();
  if (auto* t = _updateTxt.Get()) t->SetText(Localize("Ui.Pack.Complete"));
}

engine::Routine AddressableList::LoadAllAssets() {
  auto op = AssetSystem::Current()->LoadAtlasesAsync(key, [](const engine::assets::SpriteAtlas& a) {
    dflog::Info("pack atlas " + a.address + " loaded");
  });
  std::shared_ptr<const engine::AsyncOperation> loading = op;
  co_await engine::WaitFor(loading);
  // From here `loaded` takes over from busy_ as the guard that turns further presses away.
  busy_ = false;
  loaded = true;
}

// ---- the panel

void AddressableWithBundles::ShowPanel(bool val) {
  if (auto* g = cg.Get()) g->SetShown(val);
}

void AddressableWithBundles::Awake() {
  if (auto* b = closeBtn.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { CLosePanel(); });
  }
  // The search runs when the player opens the panel, so that it does not cover
  // the menu on every visit while packs are left to download.
  if (auto* b = openBtn.Get()) b->onClick.AddListener([this] { Refresh(); });
}

void AddressableWithBundles::Start() {
  ShowPanel(false);
  // Without an open button nothing else here would start the search, so it runs at once.
  if (!openBtn) Refresh();
}

void AddressableWithBundles::Refresh() {
  // Rows and sizes of the previous search go together; a size left behind would come back as a row
  // in the next SpawnList.
  for (auto& row : listObj)
    if (AddressableList* r = row.Get()) engine::Runtime::Get().Destroy(&r->Owner());
  listObj.clear();
  stringDictionary.clear();
  StartRoutine(LoadAndAssociateResultWithKey(keys));
}

// The keys are taken by value so that the coroutine owns its copy while it is suspended.
engine::Routine AddressableWithBundles::LoadAndAssociateResultWithKey(std::vector<std::string> searchKeys) {
  AssetSystem* system = AssetSystem::Current();
  if (!system) co_return;
  auto locations =
      system->LoadResourceLocationsAsync(searchKeys, engine::assets::MergeMode::Union, engine::assets::AssetType::SpriteAtlas);
  std::shared_ptr<const engine::AsyncOperation> finding = locations;
  co_await engine::WaitFor(finding);
  const auto list = locations->Result().value_or(std::vector<engine::assets::ResourceLocation>{});
  dflog::Info("<color=yellow>Execute, ResultCount : </color> " + std::to_string(list.size()));
  // With no locations no size callback would ever run, so the list is settled here.
  if (list.empty()) {
    SpawnList();
    co_return;
  }
  // Shared by the callbacks, since this coroutine can end before they run. Whichever answers last
  // brings it to `count` and spawns the rows: with sizes 0, 500 and 0, the third answer builds a
  // single row.
  auto counter = std::make_shared<std::size_t>(0);
  auto token = Token();
  for (const auto& l : list) {
    dflog::Info("Execute, PrimaryKey : <color=yellow>" + l.PrimaryKey + "</color>, Internalid : <color=yellow>" +
                l.InternalId + "</color>, ProviderId : <color=yellow>" + l.ProviderId + "</color>");
    auto size = system->GetDownloadSizeAsync(l.PrimaryKey);
    const std::size_t count = list.size();
    size->OnCompleted([this, token, size = size.get(), counter, count, key = l.PrimaryKey] {
      if (!*token) return;
      const std::int64_t bytes = size->Result().value_or(0);
      // A size of 0 or a missing result adds no entry but still counts below, otherwise the total
      // would not be reached. A key found twice keeps its first size.
      if (bytes > 0) stringDictionary.emplace(key, std::to_string(bytes));
      if (++*counter == count) SpawnList();
    });
  }
}

void AddressableWithBundles::SpawnList() {
  if (engine::GameObject* none = noneTxt.Get()) none->SetActive(stringDictionary.empty());
  if (stringDictionary.empty()) {
    // Opened by the player's press, the panel answers it; the search at the start only
    // opens the panel when there is something to download.
    ShowPanel(openBtn.Get() != nullptr);
    dflog::Info("pack panel: every pack is here; no rows");
    return;
  }
  ShowPanel(true);
  // The map is ordered, so rows appear sorted by key, not in the order the sizes arrived.
  for (const auto& [key, size] : stringDictionary) {
    // Without a list parent the rows go directly under the panel's own object.
    engine::GameObject* parent = parentList.Get() ? parentList.Get() : &Owner();
    engine::GameObject* row = engine::ui::InstantiateTemplate(addressableListPrefab, parent, engine::Runtime::Get());
    AddressableList* r = row ? row->GetComponent<AddressableList>() : nullptr;
    if (!r) {
      dflog::Error("pack panel: the row template " + addressableListPrefab + " has no row");
      // Every row comes from the same template, so the remaining ones are not tried.
      return;
    }
    row->SetActive(true);
    r->key = key;
    r->headerText = key;
    // Shows "0/500" for a pack of 500 bytes until a download replaces it with a percentage.
    if (auto* t = r->currentdownloadTxt.Get()) t->SetText("0/" + size);
    listObj.emplace_back(r);
    // Comes after the fields above are filled, because Init copies headerText into the label.
    r->Init();
  }
}

void RegisterPackPanelComponents() {
  using engine::ui::Json;
  using engine::ui::LayoutBinder;
  // The quoted names are the property names a layout must use, spelling and case included. A panel
  // without "keys" searches with an empty list.
  engine::ui::RegisterComponentType("AddressableWithBundles", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<AddressableWithBundles>();
    panel->keys = engine::ui::Read<std::vector<std::string>>(p, "keys", {});
    panel->addressableListPrefab = engine::ui::Read<std::string>(p, "addressableListPrefab", "PackRow");
    b.Bind(p, "parentList", panel->parentList);
    b.Bind(p, "closeBtn", panel->closeBtn);
    b.Bind(p, "cg", panel->cg);
    b.Bind(p, "openBtn", panel->openBtn);
    b.Bind(p, "noneTxt", panel->noneTxt);
  });
  engine::ui::RegisterComponentType("AddressableList", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<AddressableList>();
    b.Bind(p, "btnDownload", row->btnDownload);
    b.Bind(p, "headerTxt", row->headerTxt);
    b.Bind(p, "_updateTxt", row->_updateTxt);
    b.Bind(p, "_sliderImage", row->_sliderImage);
    b.Bind(p, "currentdownloadTxt", row->currentdownloadTxt);
    b.Bind(p, "statusTxt", row->statusTxt);
  });
}
