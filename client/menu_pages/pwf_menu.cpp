/*
 * Loads the pwf tables, keeps those on offer in _cachedCards and shows one organizer's cards at a
 * time. RequestData leads to OnGetCards, which filters and orders the records; SetOrganizerItem
 * then fills the dropdown, SetFilterCards picks the chosen organizer's records, and ApplyCardData
 * builds a view for each record it is given. Changed records come back from the cards through the
 * static SetCacheCard event, so a card does not need to know the menu.
 */
#include "client/menu_pages/pwf_menu.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/menu_pages/card_rules.h"
#include "client/menu_pages/page_parts.h"
#include "client/menu_pages/pwf_card.h"
#include "client/services/player_settings.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

using namespace page_parts;

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

engine::Event<const std::string&, const std::string&, const CardData&>& PWFMenu::SetCacheCard() {
  // A local static, made on first use and shared by the whole program, so cards and menu reach the
  // same event whichever comes first.
  static engine::Event<const std::string&, const std::string&, const CardData&> event;
  return event;
}

void PWFMenu::OnStart() {
  GameMenuPage::OnStart();
  engine::Ref<PWFMenu> self(this);
  cacheListener_ = SetCacheCard().AddListener([self](const std::string& id, const std::string& organizer, const CardData& c) {
    if (self) self->UpdateCacheCardData(id, organizer, c);
  });
}

void PWFMenu::OnDestroy() {
  // The event outlives the menu, so the listener kept in cacheListener_ would otherwise stay
  // registered after the menu is gone.
  SetCacheCard().RemoveListener(cacheListener_);
  GameMenuPage::OnDestroy();
}

void PWFMenu::RequestData() {
  APIManager* api = APIManager::Instance();
  if (!api) return OnFailedGetCards(Localize("Ui.NoGameServer"));
  engine::Ref<PWFMenu> self(this);
  api->GetOneOnOnCards<std::vector<CardData>>(
      [self](const std::vector<CardData>& cards) { if (self) self->OnGetCards(cards); },
      [self](const std::string& message) { if (self) self->OnFailedGetCards(message); }, "pwf", "");
}

// While a player is being challenged, coin tables always stay and cash tables stay only if both
// countries match. With "FR" against "DE", "coinWallet" is kept and "wallet" is removed; a type
// containing neither word is removed too. The favourite organizer plays no part in that case.
std::vector<CardData> PWFMenu::Offered(std::vector<CardData> cards, const std::optional<std::string>& challengedCountry,
                                       const std::string& ownCountry, const std::string& favourite) {
  std::erase_if(cards, [](const CardData& c) { return c.betType != "pwf"; });
  if (challengedCountry) {
    const bool sameCountry = *challengedCountry == ownCountry;
    std::erase_if(cards, [sameCountry](const CardData& c) {
      const std::string wallet = Lower(c.walletType);
      // Tested on its own because "coinwallet" also contains "wallet" and would otherwise fall
      // under the country rule.
      const bool coin = wallet.find("coin") != std::string::npos;
      return !(coin || (sameCountry && wallet.find("wallet") != std::string::npos));
    });
    return cards;
  }
  // Stable, so both groups keep the server's order. Names only have to start with the favourite:
  // "Ann" also brings "Annex" forward. The first record's organizer later becomes the dropdown's
  // first choice.
  std::stable_partition(cards.begin(), cards.end(), [&](const CardData& c) {
    return !favourite.empty() && !c.organizer.userName.empty() && c.organizer.userName.starts_with(favourite);
  });
  return cards;
}

void PWFMenu::OnGetCards(std::vector<CardData> cardDatas) {
  dflog::Info("pwf tables: " + std::to_string(cardDatas.size()));
  _cachedCards = Offered(std::move(cardDatas), challengedCountry, PlayerSettings::LocalCountry(), PlayerSettings::Organizer());
  if (_cachedCards.empty()) {
    // SetFilterCards is not reached on this path, so the old cards have to be removed here.
    DestroyCards();
    Show(_notAvailablePanel, true);
    RemoveLoading();
    return;
  }
  Show(_notAvailablePanel, false);
  SetOrganizerItem(_cachedCards);
}

void PWFMenu::SetOrganizerItem(const std::vector<CardData>& cardDatas) {
  std::vector<std::string> names;
  std::vector<int> marked;
  EventManager* events = EventManager::Instance();
  for (const CardData& c : cardDatas) {
    // Names keep the order of first appearance: organizers A, B, A give the names A, B and the
    // indexes 0, 1, 0. An organizer with several tables in an event is marked once.
    auto at = std::find(names.begin(), names.end(), c.organizer.userName);
    if (at == names.end()) at = names.insert(names.end(), c.organizer.userName);
    const int index = static_cast<int>(at - names.begin());
    if (events && events->GetEventStatus(c._id) && std::find(marked.begin(), marked.end(), index) == marked.end())
      marked.push_back(index);
  }
  // Assigned even when empty, so marks from an earlier load do not remain.
  if (events) events->EventIndexDropdown = marked;
  if (organizerDropdown) {
    organizerDropdown->ClearOptions();
    // This runs again after each load; without the removal, one choice would call the listeners of
    // every earlier load.
    organizerDropdown->onValueChanged.RemoveAllListeners();
    organizerDropdown->onItemMade.RemoveAllListeners();
    if (!rowMark.empty())
      organizerDropdown->onItemMade.AddListener([mark = rowMark](engine::GameObject& row) {
        engine::GameObject* image = engine::ui::InstantiateTemplate(mark, &row, row.GetRuntime());
        if (image) row.AddComponent<EventDropdown>()->_notifImage = image;
      });
    organizerDropdown->AddOptions(names);
    // Set without notice, as the call to SetFilterCards below shows the first organizer's cards
    // itself.
    organizerDropdown->SetValueWithoutNotify(0);
    engine::Ref<PWFMenu> self(this);
    // The listener holds its own copy of the names, which match the options just added, and
    // ignores an index outside them.
    organizerDropdown->onValueChanged.AddListener([self, names](int index) {
      if (!self || index < 0 || index >= static_cast<int>(names.size())) return;
      dflog::Info("organizer: " + names[static_cast<std::size_t>(index)]);
      self->SetFilterCards(names[static_cast<std::size_t>(index)]);
    });
  }
  SetFilterCards(names.empty() ? std::string() : names.front());
  if (!marked.empty())
    if (EventItem* item = _eventItem.Get()) item->ShowNotif(true);
}

void PWFMenu::SetFilterCards(const std::string& filter) {
  std::vector<CardData> shown;
  for (const CardData& c : _cachedCards)
    if (c.organizer.userName == filter) shown.push_back(c);
  SetCardData(shown);
}

// Only the cache changes. Views already on the page stay as they are, and the new record is used
// when the organizer is next selected.
void PWFMenu::UpdateCacheCardData(const std::string& id, const std::string& organizer, const CardData& c) {
  for (CardData& cached : _cachedCards)
    if (cached._id == id && cached.organizer.userName == organizer) cached = c;
}

void PWFMenu::OnFavButtonClicked() {
  if (!organizerDropdown || organizerDropdown->options.empty()) return;
  // Clamped so that a dropdown value outside the options, such as -1, still picks an existing one.
  const int index = std::clamp(organizerDropdown->Value(), 0, static_cast<int>(organizerDropdown->options.size()) - 1);
  // The favourite is read in OnGetCards, so the present order stays until the tables are next
  // loaded.
  PlayerSettings::SetOrganizer(organizerDropdown->options[static_cast<std::size_t>(index)].text);
  Inform(Localize("Ui.Favorite"), Localize("Ui.OrganizerTablesDefault"));
}

void PWFMenu::ApplyCardData(const std::vector<CardData>& cardDatas) {
  for (const CardData& record : cardDatas) {
    engine::GameObject* view = MakeCardView();
    auto* card = view ? view->GetComponent<PWFCard>() : nullptr;
    if (!card) continue;
    // Comes first because the steps below read fields of the card, such as StadiumID for the
    // banner's path.
    card_rules::FillCard(*card, record, MatchType::pwf);
    dflog::Info("wallet type: " + card->WalletType);
    DownloadImage(*card, "Banner/texture/" + card->StadiumID + ".png");
    card->gameConfig = card_rules::Config(*card, "GoalToWin", 0, 0);
    // A free bet counts as a ticket: with freeBets at 2 and no active bet the card still offers to
    // join.
    card->InitPWF(record.prize, record.gameInfo, record.allowedCountries,
                  record.isBetAlreadyActiveForUser || record.freeBets > 0, record.gameCount, record.paperFormCount > 0,
                  record);
  }
}
