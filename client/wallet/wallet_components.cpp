/*
 * Teaches the layout loader to build the wallet's and the shop's components by name. For each type
 * name a function is registered that adds the component to the object being built, reads its plain
 * settings from the JSON properties and hands its references to the binder. The components' own
 * code then works on these references and tests many of them for null, so a layout may leave parts
 * out. The key strings are a contract with the layout data: renaming a member here does not rename
 * its key there.
 */
#include "client/wallet/wallet_components.h"

#include <algorithm>

#include "client/wallet/shop_manager.h"
#include "client/wallet/shop_page.h"
#include "client/wallet/stripe_payment_manager.h"
#include "client/wallet/transaction_view.h"
#include "client/wallet/wallet_labels.h"
#include "client/wallet/wallet_manager.h"
#include "client/wallet/wallet_widget.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

// A layout can name these types once this has run, so it belongs before the loading of a layout
// that uses them.
void RegisterWalletComponents() {
  RegisterComponentType("WalletManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = o.AddComponent<WalletManager>();
    // The member's own value is the fallback, so a layout that leaves a minimum out keeps the
    // default of the class. The same holds for the three minimums after it.
    w->_minTopup = Read<int>(p, "_minTopup", w->_minTopup);
    w->_minWithdraw = Read<int>(p, "_minWithdraw", w->_minWithdraw);
    w->_minAddToWallet = Read<int>(p, "_minAddToWallet", w->_minAddToWallet);
    w->_minWalletToBank = Read<int>(p, "_minWalletToBank", w->_minWalletToBank);
    // No conversion of nothing: a scene's 0 or less is taken as 1.
    w->_minCoinConvertAmount = std::max(1, Read<int>(p, "_minCoinConvertAmount", 1));
    // A layout value of 0 or -5 becomes 1, while 25 stays 25. With a minimum of 1, a typed 0 fails
    // the test n >= minimum both in the preview and in ConvertToCash.
    w->_minCashConvertAmount = std::max(1, Read<int>(p, "_minCashConvertAmount", 1));
    // The underscores are part of the key: some keys begin with one, some with two and some with
    // none, each spelled as its member is. A wrong key still compiles, so check a new one against
    // the layout.
    b.Bind(p, "_walletMenuContainer", w->_walletMenuContainer);
    b.Bind(p, "__menuPanel", w->__menuPanel);
    b.Bind(p, "__topupPanel", w->__topupPanel);
    b.Bind(p, "__page1Topup", w->__page1Topup);
    b.Bind(p, "__page2Topup", w->__page2Topup);
    b.Bind(p, "__processingTopupPanel", w->__processingTopupPanel);
    b.Bind(p, "__withdrawPanel", w->__withdrawPanel);
    b.Bind(p, "__page1Withdraw", w->__page1Withdraw);
    b.Bind(p, "__page2Withdraw", w->__page2Withdraw);
    b.Bind(p, "__amountWithdrawInput", w->__amountWithdrawInput);
    b.Bind(p, "__mobileWithdrawInput", w->__mobileWithdrawInput);
    b.Bind(p, "__mobileWithdrawInputConfirm", w->__mobileWithdrawInputConfirm);
    b.Bind(p, "__otpWithdrawInput", w->__otpWithdrawInput);
    b.Bind(p, "__withdrawMobileExtension", w->__withdrawMobileExtension);
    b.Bind(p, "__withdrawConfirmMobileExtension", w->__withdrawConfirmMobileExtension);
    b.Bind(p, "__minWithdrawText", w->__minWithdrawText);
    b.Bind(p, "__withdrawStatus", w->__withdrawStatus);
    b.Bind(p, "__withdrawDetails", w->__withdrawDetails);
    b.Bind(p, "__amountWithdrawMessage", w->__amountWithdrawMessage);
    b.Bind(p, "__mobileWithdrawMessage", w->__mobileWithdrawMessage);
    b.Bind(p, "__mobileWithdrawConfirmMessage", w->__mobileWithdrawConfirmMessage);
    // Two buttons lead to a withdrawal. This one opens the phone withdrawal and gets its listener
    // in Init; _withdrawButton opens the mobile-money payout and gets its listener in Awake.
    b.Bind(p, "btnEnterWithdrawMenu", w->btnEnterWithdrawMenu);
    b.Bind(p, "__withdrawButton", w->__withdrawButton);
    b.Bind(p, "__withdrawProcessButton", w->__withdrawProcessButton);
    b.Bind(p, "__closeWithdrawButton", w->__closeWithdrawButton);
    b.Bind(p, "__backWithdrawButton", w->__backWithdrawButton);
    // The deposit has two pages: the amount with the operator, then the phone number with its
    // confirmation.
    b.Bind(p, "addToWalletMenu", w->addToWalletMenu);
    b.Bind(p, "page1PawapayWallet", w->page1PawapayWallet);
    b.Bind(p, "page2PawapayWallet", w->page2PawapayWallet);
    // The payout has three pages: the amount with the operator, the phone number, then the code
    // sent to the player's phone.
    b.Bind(p, "walletToBankMenu", w->walletToBankMenu);
    b.Bind(p, "page1PawapayBank", w->page1PawapayBank);
    b.Bind(p, "page2PawapayBank", w->page2PawapayBank);
    b.Bind(p, "page3PawapayBank", w->page3PawapayBank);
    b.Bind(p, "_transactionPanel", w->_transactionPanel);
    // Every child of the holder is destroyed before the list is filled again, so the row template
    // _transactionView must live outside it.
    b.Bind(p, "_transactionHolder", w->_transactionHolder);
    b.Bind(p, "_transactionView", w->_transactionView);
    b.Bind(p, "__title", w->__title);
    b.Bind(p, "_balanceText", w->_balanceText);
    b.Bind(p, "_payToCoinText", w->_payToCoinText);
    b.Bind(p, "_closeButton", w->_closeButton);
    // WalletManager's Awake adds listeners to this button and to _withdrawButton, and skips an
    // unbound one. Both references therefore have to be set by the time Awake runs.
    b.Bind(p, "_topupButton", w->_topupButton);
    b.Bind(p, "_withdrawButton", w->_withdrawButton);
    b.Bind(p, "_phoneTopupMenuButton", w->_phoneTopupMenuButton);
    b.Bind(p, "_cardTopupButton", w->_cardTopupButton);
    // Optional: WalletManager tests it before each use, and without it the card entry only hides
    // the menu panel.
    b.Bind(p, "_stripePaymentManager", w->_stripePaymentManager);
    b.Bind(p, "_virtualCoinButton", w->_virtualCoinButton);
    b.Bind(p, "__amountTopupInput", w->__amountTopupInput);
    b.Bind(p, "__mobileTopupInput", w->__mobileTopupInput);
    b.Bind(p, "__mobileTopupInputConfirm", w->__mobileTopupInputConfirm);
    b.Bind(p, "__topupMobileExtension", w->__topupMobileExtension);
    b.Bind(p, "__topupConfirmMobileExtension", w->__topupConfirmMobileExtension);
    b.Bind(p, "__minTopupText", w->__minTopupText);
    b.Bind(p, "__topupStatus", w->__topupStatus);
    b.Bind(p, "__topupDetails", w->__topupDetails);
    b.Bind(p, "__amountTopupMessage", w->__amountTopupMessage);
    b.Bind(p, "__mobileTopupMessage", w->__mobileTopupMessage);
    b.Bind(p, "__mobileTopupConfirmMessage", w->__mobileTopupConfirmMessage);
    b.Bind(p, "__topupButton", w->__topupButton);
    b.Bind(p, "__closeTopupButton", w->__closeTopupButton);
    b.Bind(p, "__backTopupButton", w->__backTopupButton);
    b.Bind(p, "addToWalletAmount", w->addToWalletAmount);
    b.Bind(p, "__mobileAddToWalletInput", w->__mobileAddToWalletInput);
    b.Bind(p, "__mobileAddToWalletInputConfirm", w->__mobileAddToWalletInputConfirm);
    // The entries come from the server: when the operator list arrives, WalletManager's Start
    // clears the options and adds the operators' names. The payout's dropdown gets the same list.
    b.Bind(p, "addToWalletCorrespondentDropdown", w->addToWalletCorrespondentDropdown);
    b.Bind(p, "__addToWalletExtension", w->__addToWalletExtension);
    b.Bind(p, "__addToWalletConfirmExtension", w->__addToWalletConfirmExtension);
    b.Bind(p, "__addToWalletResult", w->__addToWalletResult);
    b.Bind(p, "addToWalletAmountSubmitBtn", w->addToWalletAmountSubmitBtn);
    b.Bind(p, "addToWalletSubmitBtn", w->addToWalletSubmitBtn);
    b.Bind(p, "addToWalletBackButton", w->addToWalletBackButton);
    b.Bind(p, "walletToBankAmount", w->walletToBankAmount);
    b.Bind(p, "__mobileWalletToBankInput", w->__mobileWalletToBankInput);
    b.Bind(p, "__mobileWalletToBankInputConfirm", w->__mobileWalletToBankInputConfirm);
    b.Bind(p, "otpWalletToBank", w->otpWalletToBank);
    b.Bind(p, "walletToBankCorrespondentDropdown", w->walletToBankCorrespondentDropdown);
    b.Bind(p, "__mobileWalletToBankExtension", w->__mobileWalletToBankExtension);
    b.Bind(p, "__mobileWalletToBankConfirmExtension", w->__mobileWalletToBankConfirmExtension);
    b.Bind(p, "__mobileWalletToBankResult", w->__mobileWalletToBankResult);
    b.Bind(p, "_otpMobileText", w->_otpMobileText);
    b.Bind(p, "walletToBankAmountSubmitBtn", w->walletToBankAmountSubmitBtn);
    b.Bind(p, "walletToBankSubmitBtn", w->walletToBankSubmitBtn);
    b.Bind(p, "otpSubmitButton", w->otpSubmitButton);
    b.Bind(p, "walletToBankBackButton", w->walletToBankBackButton);
    // The selected index doubles as the index into the brand wallets, so the entries are filled in
    // by code in that order. With no dropdown bound, the first brand counts as selected.
    b.Bind(p, "__balanceDropdown", w->__balanceDropdown);
    b.Bind(p, "_selectedCoinText", w->_selectedCoinText);
    b.Bind(p, "_coinRateText", w->_coinRateText);
    b.Bind(p, "_cashRateText", w->_cashRateText);
    b.Bind(p, "__coinConvertResult", w->__coinConvertResult);
    b.Bind(p, "__cashConvertResult", w->__cashConvertResult);
    b.Bind(p, "__coinConvertInput", w->__coinConvertInput);
    b.Bind(p, "__cashConvertInput", w->__cashConvertInput);
    b.Bind(p, "__convertToCoinButton", w->__convertToCoinButton);
    b.Bind(p, "__convertToCashButton", w->__convertToCashButton);
    b.Bind(p, "__transactionButton", w->__transactionButton);
    b.Bind(p, "__coinTransactionButton", w->__coinTransactionButton);
    b.Bind(p, "_transactionCloseButton", w->_transactionCloseButton);
    b.Bind(p, "_transactionDropdown", w->_transactionDropdown);
  });
  // Added through AddWidget, which also takes the widget's id, rather than through plain
  // AddComponent as the manager is.
  RegisterComponentType("WalletWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<WalletWidget>(o, Widget_ID::Wallet);
    b.Bind(p, "_walletManager", w->_walletManager);
  });
  // The card page is a component of its own; WalletManager reaches it through its
  // _stripePaymentManager reference.
  RegisterComponentType("StripePaymentManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<StripePaymentManager>();
    b.Bind(p, "_stripePaymentPage", s->_stripePaymentPage);
    b.Bind(p, "_topupPage1", s->_topupPage1);
    b.Bind(p, "_topupPage2", s->_topupPage2);
    b.Bind(p, "_topupInputField", s->_topupInputField);
    b.Bind(p, "_topupValidationObject", s->_topupValidationObject);
    b.Bind(p, "_submitTopupButton", s->_submitTopupButton);
    b.Bind(p, "_submitAddCardButton", s->_submitAddCardButton);
    b.Bind(p, "_backButton", s->_backButton);
    // The card number is typed in four separate fields, so all four have to be bound for a whole
    // number.
    b.Bind(p, "_cardNumberInputField1", s->_cardNumberInputField1);
    b.Bind(p, "_cardNumberInputField2", s->_cardNumberInputField2);
    b.Bind(p, "_cardNumberInputField3", s->_cardNumberInputField3);
    b.Bind(p, "_cardNumberInputField4", s->_cardNumberInputField4);
    b.Bind(p, "_cvcInputField", s->_cvcInputField);
    b.Bind(p, "_expiryMonthInputField", s->_expiryMonthInputField);
    b.Bind(p, "_expiryYearInputField", s->_expiryYearInputField);
    b.Bind(p, "_cardNumberValidationObject", s->_cardNumberValidationObject);
    b.Bind(p, "_cvcValidationObject", s->_cvcValidationObject);
    b.Bind(p, "_expiryMonthValidationObject", s->_expiryMonthValidationObject);
    b.Bind(p, "_expiryYearValidationObject", s->_expiryYearValidationObject);
    b.Bind(p, "_informationText", s->_informationText);
  });
  // The row template needs this component as well: a copy without it is left unfilled by
  // WalletManager.
  RegisterComponentType("TransactionView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<TransactionView>();
    b.Bind(p, "amount", v->amount);
    b.Bind(p, "balance", v->balance);
    b.Bind(p, "status", v->status);
    b.Bind(p, "operation", v->operation);
    b.Bind(p, "reference", v->reference);
    b.Bind(p, "initiated", v->initiated);
    b.Bind(p, "winLose", v->winLose);
    b.Bind(p, "reason", v->reason);
    b.Bind(p, "score", v->score);
    b.Bind(p, "winner", v->winner);
    b.Bind(p, "opponent", v->opponent);
    b.Bind(p, "matchStatus", v->matchStatus);
    b.Bind(p, "typeText", v->type);  // "type" names the component itself
  });
  // The spelling "Lable" is part of the type name and of the key "_lable", so correcting it here
  // alone would cut existing layouts off.
  RegisterComponentType("WalletItemLable", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* l = o.AddComponent<WalletItemLable>();
    b.Bind(p, "_lable", l->_lable);
  });
  RegisterComponentType("BetInGame", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // One reference is all there is to bind, so the new component is used in place.
    b.Bind(p, "_prizeText", o.AddComponent<BetInGame>()->_prizeText);
  });
  // Reset and Deactivate look for a Button on this same object and do nothing when there is none.
  RegisterComponentType("VirtualCoinButton", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_lable", o.AddComponent<VirtualCoinButton>()->_lable);
  });
  // Nothing is read from the layout, hence the unnamed parameters.
  RegisterComponentType("ShopManager", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<ShopManager>(); });
  RegisterComponentType("ItemShopPrefabs", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* i = o.AddComponent<ItemShopPrefabs>();
    b.Bind(p, "itemName", i->itemName);
    b.Bind(p, "itemPrice", i->itemPrice);
    b.Bind(p, "itemSprite", i->itemSprite);
  });
  // The page is added under its id through AddPage, as the widget above is through AddWidget.
  RegisterComponentType("ShopPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<ShopPage>(o, Page_ID::Shop);
    b.Bind(p, "buttonBack", page->buttonBack);
    b.Bind(p, "shopPrefabs", page->shopPrefabs);
    b.Bind(p, "content", page->content);
    // The list is optional: with no "shopList", or one that is not an array, shopList stays as it
    // is. Entries that are not objects are skipped and absent keys take the fallback, so
    // [{"itemName":"A"}, 7] adds a single item named A with an empty price and id 0. The price is
    // kept as text.
    if (auto it = p.find("shopList"); it != p.end() && it->is_array())
      for (const Json& item : *it)
        if (item.is_object())
          page->shopList.push_back({Read<std::string>(item, "itemName", ""), Read<std::string>(item, "itemPrice", ""),
                                    Read<int>(item, "itemId", 0)});
  });
}
