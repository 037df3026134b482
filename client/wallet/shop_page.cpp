/*
 * Fills the shop page from its own shopList and gives each view the brand picture of its position.
 * Showing the page drives the work: OnToggle builds the views if that is still to be done, loads
 * their pictures, then asks a ShopManager on the same object for the brand's items.
 */
#include "client/wallet/shop_page.h"

#include "client/assets/brand_holders.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/wallet/copy_refs.h"
#include "client/wallet/shop_manager.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

void ShopPage::OnStart() {
  GameStates::RegisterStates(GAME_STATE::TOURNAMENTMENU, CurrentState(this, &ShopPage::LoadItemShop));
  engine::Ref<ShopPage> self(this);
  if (buttonBack) buttonBack->onClick.AddListener([self] { if (self) self->HandleBackButton(); });
}

// No handle is kept from the registration, so the same state, object and method have to be given
// again here.
void ShopPage::OnDestroy() { GameStates::UnregisterStates(GAME_STATE::TOURNAMENTMENU, CurrentState(this, &ShopPage::LoadItemShop)); }

void ShopPage::LoadItemShop() { dflog::Info("Show List of Item Shop"); }

void ShopPage::OnToggle(bool on, const StateData&) {
  if (!on) return;
  OnLoadItemShop();
  // The brand's own items, should the server ever list them.
  if (auto* manager = Owner().GetComponent<ShopManager>()) manager->LoadShopItem();
}

void ShopPage::OnLoadItemShop() {
  if (!content) return;
  engine::Runtime& runtime = GetRuntime();
  // The list is read once, on the first showing that has both content and a template; later
  // changes to shopList make no new views.
  if (!filled_ && shopPrefabs) {
    for (const ShopItem& item : shopList) {
      engine::GameObject* view = runtime.Instantiate(*shopPrefabs, content.Get());
      view->SetActive(true);
      const auto* original = shopPrefabs->GetComponent<ItemShopPrefabs>();
      if (auto* texts = view->GetComponent<ItemShopPrefabs>(); texts && original) {
        // The references are moved into the copy before any text is set; otherwise SetText would
        // write into the template instead of this view.
        texts->itemName = wallet::InCopy(original->itemName, *shopPrefabs, *view);
        texts->itemPrice = wallet::InCopy(original->itemPrice, *shopPrefabs, *view);
        texts->itemSprite = wallet::InCopy(original->itemSprite, *shopPrefabs, *view);
        if (texts->itemName) texts->itemName->SetText(item.itemName);
        if (texts->itemPrice) texts->itemPrice->SetText(item.itemPrice);
      }
    }
    filled_ = true;
  }
  // This runs on each showing, outside the filled_ check, so the pictures are loaded again.
  // Children without a holder still count: if the second of three has none, the others get 0 and
  // 2.
  int i = 0;
  for (engine::GameObject* child : content->Children()) {
    if (auto* holder = child->GetComponent<Senvara::Asset::ItemAssetHolder>()) {
      holder->nomor = i;
      holder->LoadAssets();
    }
    ++i;
  }
}

void ShopPage::HandleBackButton() {
  // The zone menu is the tournament scene's screen under no page (its state stayed on).
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::None);
}
