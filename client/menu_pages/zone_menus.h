#pragma once
// The zone menu of the tournament scene (live matches, prizes, verification,
// settings, the way home to the main menu) and the dedicated menu beside it: the
// chill zones of the game server, or the brands of the layout, as cards; picking
// one loads the tournament scene under that zone's or brand's asset label.

#include <optional>
#include <string>
#include <vector>

#include "client/api/record_io.h"
#include "client/assets/brand.h"
#include "client/assets/menu_card_holder.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

// The base of the tournament scene's full screens.
class GUIScreen : public engine::Component {};

class ZoneUIHandler : public GUIScreen {
 public:
  engine::Ref<engine::ui::Text> userName;
  engine::Ref<engine::ui::Button> buttonChat, buttonShop, buttonHome, buttonVerify, buttonLiveMatch, settingButton,
      prizeButton;


  virtual void OnStart();
  virtual void Init();
  void Back();
  // Asks the leaderboard for the recent match's game (bound by the layout when it has a leaderboard).
  void ShowLeaderboard();

 protected:
  void Start() override;
  void OnDestroy() override;

 public:
  // The scene's states: the zone menu itself, what opens over it, and the way home.
  void TournamentMenu();
  void TournamentLiveRoom();
  void PrizeMenu();
  void ShopMenu();
  void LeaveToMainMenu();

 private:
  // Shown over the zone menu without a state of its own: the zone menu's state stays
  // current, so its buttons lead there again and Back closes what is shown first.
  static void OverZoneMenu();
  engine::Routine LogoutToMenu();
  engine::Routine EnterTournamentLogin();
};

// A card of the dedicated menu: the zone's or brand's name and picture; a click picks it.
class DedicatedMenuCard : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::ui::Image> picture;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<MenuCardHolder> holder;  // loads the picture from the label's atlas
  Brand brand;
  std::optional<ChillZone> zone;
  std::string imageKey;  // the picture asked for: asset label and card key

  void SetText(const std::string& text);
  // The card's picture for an asset label and key ("[Name Card]"), from the label's atlas:
  // a brand's card (no key: the whole address is given) as it is, a zone's card falling
  // back once on the default zone. The default banner stays while none is found.
  void LoadImage(const std::string& assetLabel, const std::string& key);
};

class DedicatedMenuManager : public engine::Component {
 public:
  std::string brandCard = "DedicatedCard";  // the card template
  engine::Ref<engine::GameObject> content;
  bool _loadChillzones = false;
  std::vector<Brand> brands;
  bool isLoad = false;

  void LoadChillZones();
  void HandleDedicatedMenu(const std::string& brandName);
  // The cards under `content`, in order.
  std::vector<DedicatedMenuCard*> Cards() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnTournamentLogin();
  void BuildBrandCards();
  DedicatedMenuCard* NewCard();
};
