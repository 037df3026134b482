#pragma once
// The menu of play-with-friends tables: the server's "pwf" tables kept in a cache,
// an organizer drop-down with a favourite organizer first, the cards of the chosen
// organizer, and the cache patched when a card reports a purchase. Opened to
// challenge a player from another country, only coin tables are offered.

#include <optional>
#include <string>
#include <vector>

#include "client/match/event_manager.h"
#include "client/menu_pages/game_menu_page.h"
#include "platform/engine/event.h"
#include "platform/engine/ui/dropdown.h"

class PWFMenu : public GameMenuPage {
 public:
  engine::Ref<engine::ui::Dropdown> organizerDropdown;
  // The menu's own event marker, lit when an organizer of the list runs an event.
  engine::Ref<EventItem> _eventItem;
  // The template laid on each organizer row: the row's event marker.
  std::string rowMark;
  std::vector<CardData> _cachedCards;
  // The challenged player's country when the menu was opened to challenge someone.
  std::optional<std::string> challengedCountry;

  static engine::Event<const std::string&, const std::string&, const CardData&>& SetCacheCard();
  static void CallSetCacheCard(const std::string& id, const std::string& organizer, const CardData& c) {
    SetCacheCard().Invoke(id, organizer, c);
  }

  // The tables a menu offers, in the order it offers them.
  static std::vector<CardData> Offered(std::vector<CardData> cards, const std::optional<std::string>& challengedCountry,
                                       const std::string& ownCountry, const std::string& favourite);

  void RequestData() override;
  void ApplyCardData(const std::vector<CardData>& cardDatas) override;
  void OnFavButtonClicked() override;
  // The tables are opened from the friends menu: Back returns there.
  GAME_STATE BackState() const override { return GAME_STATE::CHALLENGEFRIENDS; }
  void OnGetCards(std::vector<CardData> cardDatas);
  void SetOrganizerItem(const std::vector<CardData>& cardDatas);
  void SetFilterCards(const std::string& filter);
  void UpdateCacheCardData(const std::string& id, const std::string& organizer, const CardData& c);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::ListenerId cacheListener_ = 0;
};
