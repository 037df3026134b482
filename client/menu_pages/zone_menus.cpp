#include "client/menu_pages/zone_menus.h"

#include "client/api/api_manager.h"
#include "client/api/wire_enums.h"
#include "client/assets/asset_holder_manager.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/menu_card_manager.h"
#include "client/menu_pages/page_parts.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/tournament_screens.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

using namespace page_parts;

namespace {

// The states of the tournament scene and what each shows.
template <class F>
void ForEachZoneState(F f) {
  f(GAME_STATE::TOURNAMENTMENU, &ZoneUIHandler::TournamentMenu);
  f(GAME_STATE::LIVEROOM, &ZoneUIHandler::TournamentLiveRoom);
  f(GAME_STATE::PRIZEMENU, &ZoneUIHandler::PrizeMenu);
  f(GAME_STATE::SHOP, &ZoneUIHandler::ShopMenu);
  f(GAME_STATE::MAIN_MENU, &ZoneUIHandler::LeaveToMainMenu);
}

}  // namespace

void ZoneUIHandler::Start() {
  // On the first frame, as every screen of a newly loaded scene registers its states.
  ForEachZoneState([this](GAME_STATE state, void (ZoneUIHandler::*handler)()) {
    GameStates::RegisterStates(state, CurrentState(this, handler));
  });
  OnStart();
}

void ZoneUIHandler::OnDestroy() {
  ForEachZoneState([this](GAME_STATE state, void (ZoneUIHandler::*handler)()) {
    GameStates::UnregisterStates(state, CurrentState(this, handler));
  });
}

void ZoneUIHandler::TournamentMenu() {
  dflog::Info("Go to tournament menu state");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::None);
}

void ZoneUIHandler::OverZoneMenu() {
  if (GameStates::previousState == GAME_STATE::TOURNAMENTMENU) GameStates::RemoveCurrentState(true);
}

void ZoneUIHandler::TournamentLiveRoom() {
  // The zone's own live matches: the page lists them only while their state stands,
  // and Back leads to the zone menu again.
  GoToPage(Page_ID::LiveRoom);
}

void ZoneUIHandler::PrizeMenu() {
  GoToPage(Page_ID::PrizeMenu);
  OverZoneMenu();
}

void ZoneUIHandler::ShopMenu() {
  GoToPage(Page_ID::Shop);
  OverZoneMenu();
}

void ZoneUIHandler::LeaveToMainMenu() { Back(); }

void ZoneUIHandler::OnStart() {
  Init();
  // The tournament screens open signed in with the game's own session.
  StartRoutine(EnterTournamentLogin());
}

engine::Routine ZoneUIHandler::EnterTournamentLogin() {
  co_await engine::NextFrame();  // every screen of the scene has registered its states
  // The scene is opened from the main menu: that is where Back leads from the zone
  // menu (the states of the main-menu scene went with it).
  std::erase(GameStates::lastStates, GAME_STATE::MAIN_MENU);
  GameStates::lastStates.insert(GameStates::lastStates.begin(), GAME_STATE::MAIN_MENU);
  // Signed in, then the zone menu; a scene loaded again (another zone) signs in again.
  GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTLOGIN);
  GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTMENU);
  // Behind the zone menu: the hub of the tournament last played (after its match, or
  // after a restart), else the zone's tournaments when a zone card was picked.
  TournamentCore* core = TournamentCore::Instance();
  core->BackInTournamentScene();
  if (const auto hub = core->PendingHub()) {
    core->HubOpened();
    OpenTournamentHub(*hub);
  } else if (core->openListOnLoad) {
    core->openListOnLoad = false;
    GoToPage(Page_ID::TournamentList);
  }
}

void ZoneUIHandler::Init() {
  SetText(userName, PlayerSettings::LocalPlayerID());
  engine::Ref<ZoneUIHandler> self(this);
  // The zone chat has nowhere to go yet: its button is not offered rather than left dead.
  Show(buttonChat, false);
  Bind(buttonShop, [] { GameStates::SetCurrent_State_TO(GAME_STATE::SHOP); });
  Bind(buttonHome, [self] { if (self) self->Back(); });
  Bind(buttonVerify, [] { GoToPage(Page_ID::UploadData); });
  Bind(buttonLiveMatch, [] { GameStates::SetCurrent_State_TO(GAME_STATE::LIVEROOM); });
  Bind(settingButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::SettingsMenu);
  });
  Bind(prizeButton, [] { GameStates::SetCurrent_State_TO(GAME_STATE::PRIZEMENU); });
}

void ZoneUIHandler::Back() {
  StartRoutine(LogoutToMenu());
  ShowLoading("");
}

engine::Routine ZoneUIHandler::LogoutToMenu() {
  auto load = GameManager::LoadScene("MainMenu", true);
  if (load) co_await engine::WaitFor(load);
}

void ZoneUIHandler::ShowLeaderboard() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const GameData& recent = manager->recentMatch.gameData;
  dflog::Info("recent game id: " + recent.gameID);
  Lumora_LeaderBoard::Event::Trigger(Lumora_LeaderBoard::RequestData(
      MatchType::pwfLeague, "", std::string(MatchTypeName(recent.matchType)), Lumora_LeaderBoard::Filter::all, recent.gameID));
}

void DedicatedMenuCard::SetText(const std::string& text) { page_parts::SetText(label, text); }

void DedicatedMenuCard::LoadImage(const std::string& assetLabel, const std::string& key) {
  imageKey = assetLabel + key;
  std::string sprite = "Banner/texture/" + imageKey;
  if (!SpriteExists(sprite)) sprite = "Banner/texture/Default";
  if (picture) picture->sprite = sprite;
  MenuCardHolder* card = holder.Get();
  if (!card) return;
  card->brand = brand;
  if (zone) card->chill_zone = *zone;
  if (key.empty()) card->LoadAssets(assetLabel);
  else card->LoadAssets(assetLabel, key);
}

void DedicatedMenuManager::Start() {
  GameStates::RegisterStates(GAME_STATE::TOURNAMENTLOGIN, CurrentState(this, &DedicatedMenuManager::OnTournamentLogin));
}

void DedicatedMenuManager::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::TOURNAMENTLOGIN, CurrentState(this, &DedicatedMenuManager::OnTournamentLogin));
}

void DedicatedMenuManager::OnTournamentLogin() {
  if (isLoad) return;  // the fetch under way builds the cards
  // Each entry shows the cards afresh: earlier ones would be doubled.
  for (DedicatedMenuCard* card : Cards()) GetRuntime().DestroyImmediate(&card->Owner());
  if (_loadChillzones) LoadChillZones();
  if (!brands.empty()) BuildBrandCards();
}

DedicatedMenuCard* DedicatedMenuManager::NewCard() {
  engine::GameObject* card = content ? engine::ui::InstantiateTemplate(brandCard, content.Get(), GetRuntime()) : nullptr;
  if (!card) {
    dflog::Error("the dedicated menu has no card template \"" + brandCard + "\" or no place for it");
    return nullptr;
  }
  return card->GetComponent<DedicatedMenuCard>();
}

void DedicatedMenuManager::LoadChillZones() {
  dflog::Info("LoadChillZones");
  if (isLoad) return;  // one fetch at a time
  APIManager* api = APIManager::Instance();
  if (!api) return;
  isLoad = true;
  ShowLoading("");
  engine::Ref<DedicatedMenuManager> self(this);
  api->GetChillZones<std::vector<ChillZone>>(
      10, "1",
      [self](const std::vector<ChillZone>& zones) {
        if (!self) return;
        for (const ChillZone& zone : zones) {
          dflog::Info("load chillzone: " + zone.chillzoneName);
          DedicatedMenuCard* card = self->NewCard();
          if (!card) break;
          card->brand = zone.brand;
          card->zone = zone;
          card->SetText(zone.chillzoneName);
          card->LoadImage(LumoraVessaAssetHolderManager::CurrentAssetLabel, "[" + zone.chillzoneName + "Card]");
          const std::string name = zone.chillzoneName;
          Bind(card->button, [self, name] { if (self) self->HandleDedicatedMenu(name); });
        }
        self->isLoad = false;
        // The cards are there: the overlay goes now, or it swallows the first taps on them.
        HideLoading();
      },
      // A failed fetch must not keep later entries from fetching again.
      [self](const std::string& reason) {
        HideLoading();
        if (!self) return;
        self->isLoad = false;
        Inform(Localize("Ui.ChillZones"), reason);
      });
}

void DedicatedMenuManager::BuildBrandCards() {
  engine::Ref<DedicatedMenuManager> self(this);
  for (const Brand& brand : brands) {
    DedicatedMenuCard* card = NewCard();
    if (!card) break;
    card->brand = brand;
    card->SetText(brand.brandName);
    // As the zones' cards: a label without the brand's card (a country's) takes the
    // default zone's, rather than leaving the card blank.
    card->LoadImage(LumoraVessaAssetHolderManager::CurrentAssetLabel, "[" + brand.brandName + "Card]");
    const std::string name = brand.brandName;
    Bind(card->button, [self, name] { if (self) self->HandleDedicatedMenu(name); });
  }
  MenuCardManager::CardEvent::Trigger("test");
}

void DedicatedMenuManager::HandleDedicatedMenu(const std::string& brandName) {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{"Widget.Loading.LoadingTournament",
                                                                        LoadingWidget::LoadingType::Connection, "", {}});
  // The label first: the scene loads the assets of that zone or brand, and shows its tournaments.
  LumoraVessaAssetHolderManager::CurrentAssetLabel = brandName;
  TournamentCore::Instance()->openListOnLoad = true;
  GameManager::LoadScene("Tournament", true);
}

std::vector<DedicatedMenuCard*> DedicatedMenuManager::Cards() const {
  std::vector<DedicatedMenuCard*> out;
  if (content)
    for (engine::GameObject* child : content->Children())
      if (auto* card = child->GetComponent<DedicatedMenuCard>()) out.push_back(card);
  return out;
}
