/*
 * Turns a leaderboard request into a list of ranked rows that refreshes itself while the page is
 * open. OnRequestFilter stores the request in requestFilter, the state the rest works from, and
 * either opens the page for a known game or fetches the tables, whose organizer and game dropdowns
 * then supply the game ID. Tab, game and timer changes all meet in RefreshLeaderboardData, where
 * canSendLBRequest holds back a second request while one is pending. GetData reuses the row
 * objects, and each row's Init decides which columns are visible for the filter.
 */
#include "client/menu_pages/lumora_leaderboard.h"

#include <algorithm>
#include <any>

#include "client/api/api_manager.h"
#include "client/api/leaderboard_country.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/card_texts.h"
#include "client/menu_pages/leaderboard_page.h"
#include "client/menu_pages/page_parts.h"
#include "client/menus/main_menu_page.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/localized_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using namespace page_parts;

namespace {

constexpr const char* kInitTag = "init-leaderboard";

// Puts commas between the items only: "A" and "B" give "A,B", and an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
  return out;
}

}  // namespace

engine::Event<const Lumora_LeaderBoard::RequestData&>& Lumora_LeaderBoard::Event::OnEvent() {
  // A function-local static is created on first use, so subscribing or raising the event does not
  // depend on the order in which other files' globals are initialised.
  static engine::Event<const RequestData&> event;
  return event;
}

// The sort key sent to the server for each filter. The overall list and the user's rounds share
// "points", but LoadData blanks the key for both on a league match.
std::string Lumora_LeaderBoard::SortBy(Filter filter) {
  switch (filter) {
    case Filter::all: return "points";
    case Filter::score: return "goalFor";
    case Filter::conceded: return "goalAgainst";
    case Filter::winStreak: return "highestWinStreak";
    case Filter::cleanSheets: return "cleanSheet";
    case Filter::avgPointsPerMinute: return "avgPointsPerMinute";
    case Filter::userRounds: return "points";
  }
  return "";
}

void Lumora_LeaderBoard::OnAwake() {
  engine::Ref<Lumora_LeaderBoard> self(this);
  const std::pair<engine::Ref<engine::ui::Button>*, Filter> tabs[] = {
      {&overallBtn, Filter::all},          {&goalScoredBtn, Filter::score},
      {&goalConcededBtn, Filter::conceded}, {&WinstreakBtn, Filter::winStreak},
      {&cleanSheetBtn, Filter::cleanSheets}, {&m_AvgPPMButton, Filter::avgPointsPerMinute},
      {&m_UserStatsBtn, Filter::userRounds}};
  for (const auto& tab : tabs) {
    const Filter filter = tab.second;
    Bind(*tab.first, [self, filter] { if (self) self->LoadLeaderBoard(filter); });
  }
  if (TabManager* tabbed = statTabs.Get()) {
    // The headers now select their tab, and the tab in view loads its statistic.
    tabbed->initOnStart = false;
    // Runs before onChangedTabContent is assigned, so a tab selected during Init cannot start a
    // load.
    tabbed->Init();
    // The tab's id is cast straight to Filter, so the tabs must be numbered in the order of that
    // enum; ids outside its range are ignored.
    tabbed->onChangedTabContent = [self](int id) {
      if (self && id >= 0 && id <= static_cast<int>(Filter::userRounds)) self->LoadLeaderBoard(static_cast<Filter>(id));
    };
  }
  Bind(_backButton, [] { GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU); });
  Bind(_statsButton, [self] {
    if (!self) return;
    // The header page's modes follow the filters' order.
    LeaderBoardDataSettings settings;
    settings.BoardMode = static_cast<LeaderboardMode>(static_cast<int>(self->requestFilter.filter));
    GoToPage(Page_ID::LeaderboardHeader, settings);
  });
  // Subscribed from the start, so a request raised before the page is first shown is not lost.
  eventListener_ = Event::OnEvent().AddListener([self](const RequestData& request) {
    if (self) self->OnRequestFilter(request);
  });
  // The main menu's leaderboard button: the one-on-one tables to choose from, by organizer
  // and game, opening on the first (the tables most players play, whose cards show leaders).
  menuListener_ = MainMenuPage::Event::OnEvent().AddListener([self](const std::string& name) {
    if (self && name == "leaderboard") self->OnRequestFilter(RequestData(MatchType::oneononeBet, "", "1vs1", Filter::all, ""));
  });
}

void Lumora_LeaderBoard::OnStart() {
  // The pinned copy of the player's own row stands out from the list.
  if (highlightPrefab)
    if (auto* image = highlightPrefab->GetComponent<engine::ui::Image>()) image->sprite = "row_own";
}

void Lumora_LeaderBoard::OnDestroy() {
  // Both events can outlive this page, so the listeners added in OnAwake are taken off through the
  // handles saved there.
  Event::OnEvent().RemoveListener(eventListener_);
  MainMenuPage::Event::OnEvent().RemoveListener(menuListener_);
}

// Selects a tab without loading its statistic: the callback is moved aside during the selection
// and put back afterwards. Callers load the data themselves or leave that to the page being shown.
void Lumora_LeaderBoard::ShowTab(Filter filter) {
  TabManager* tabbed = statTabs.Get();
  if (!tabbed) return;
  auto listener = std::move(tabbed->onChangedTabContent);
  // Cleared explicitly because a moved-from callable is not guaranteed to be empty.
  tabbed->onChangedTabContent = nullptr;
  tabbed->SelectTabById(static_cast<int>(filter));
  tabbed->onChangedTabContent = std::move(listener);
}

void Lumora_LeaderBoard::OnRequestFilter(const RequestData& request) {
  ShowTab(Filter::all);
  // Replaces the whole filter, including groupList and the chosen countries, so SetGroupFilter has
  // to run after it. SelectedMatch must be set before that call as well, since SetGroupFilter
  // prefers it to the request's own match type.
  requestFilter = request;
  dflog::Info("leaderboard request: " + request.name + " " + std::string(MatchTypeName(request.matchTypeBoard)) + " " +
              request.m_GameIDFilter + " " + request.betType);
  if (GameManager* manager = GameManager::Existing()) manager->SelectedMatch = request.matchTypeBoard;
  SetGroupFilter();
  // Without a game ID the tables are fetched first and OnGetCards opens the page; with one the
  // page opens directly, and its OnToggle does the loading.
  if (request.m_GameIDFilter.empty()) {
    ShowWithType(request.matchTypeBoard);
    requestFilter.showTab = true;
  } else {
    dflog::Info("leadearboard open page here");
    requestFilter.showTab = false;
    GameStates::SetCurrent_State_TO(GAME_STATE::LEADERBOARD);
  }
}

void Lumora_LeaderBoard::SetGroupFilter() {
  const GameManager* manager = GameManager::Existing();
  const MatchType selected = manager ? manager->SelectedMatch : requestFilter.matchTypeBoard;
  if (selected == MatchType::pwfLeague || selected == MatchType::pwf) {
    requestFilter.groupList = {"Country"};
    // Set without notifying, since each notification would run UpdateCountryFilter and so attempt
    // a refresh for every toggle.
    for (auto& t : countryToggles)
      if (t) t->SetIsOnWithoutNotify(true);
  } else {
    requestFilter.groupList = {"Organizer", "Game"};
  }
}

void Lumora_LeaderBoard::ShowWithType(MatchType type) {
  dflog::Info("Match Type: " + std::string(MatchTypeName(type)));
  Show(_loadingObject, true);
  if (GameManager* manager = GameManager::Existing()) manager->SelectedMatch = type;
  // This string selects the tables requested from the server, with tournament asking for
  // "pwfLeague". OnGetCards then keeps the cards whose betType equals requestFilter.betType, not
  // this value, so the two have to agree for any card to remain.
  std::string bet;
  if (type == MatchType::tournament) bet = "pwfLeague";
  else if (type == MatchType::pwf) bet = "pwf";
  else if (type == MatchType::oneononeBet) bet = "1vs1";
  else {
    // Nothing to choose from: the request ends here, and so does the overlay raised for it.
    HideLoading(kInitTag);
    return;
  }
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<Lumora_LeaderBoard> self(this);
  api->GetOneOnOnCards<std::vector<CardData>>(
      [self](const std::vector<CardData>& cards) { if (self) self->OnGetCards(cards); },
      [self](const std::string& message) { if (self) self->OnFailedCondition(message); }, bet, "");
}

// Takes its own copy of the cards because it removes and reorders them.
void Lumora_LeaderBoard::OnGetCards(std::vector<CardData> cards) {
  dflog::Info("OnGET NEW " + requestFilter.betType + " count: " + std::to_string(cards.size()));
  std::erase_if(cards, [&](const CardData& c) { return c.betType != requestFilter.betType; });
  const std::string organizer = PlayerSettings::Organizer();
  // Moves the tables of the player's organizer to the front and keeps the server's order within
  // both groups. With the organizer "Red", the names Blue, RedCup, Green become RedCup, Blue,
  // Green, since a matching prefix is enough. An empty organizer changes nothing.
  std::stable_partition(cards.begin(), cards.end(), [&](const CardData& c) {
    return !organizer.empty() && c.organizer.userName.starts_with(organizer);
  });
  if (!cards.empty()) {
    SetOrganizerItem(cards);
  } else {
    dflog::Error("No card data found");
    OnNoDataOrFailed(Localize("Ui.NoDataForGame"));
  }
  // Follows SetOrganizerItem, which by now has stored the first game's ID for OnToggle to use. The
  // page opens without cards too, with the empty message prepared above.
  GameStates::SetCurrent_State_TO(GAME_STATE::LEADERBOARD);
  HideLoading(kInitTag);
}

// The choice of tables failed: both overlays go and the reason is shown, but the state does not
// change, so the page is not opened from here.
void Lumora_LeaderBoard::OnFailedCondition(const std::string& message) {
  dflog::Error("Failed with Message : " + message);
  Show(_loadingObject, false);
  HideLoading(kInitTag);
  Inform(Localize("Widget.Information.RequestFailed"), message);
}

// Needs at least one card, because names.front() is read at the end; OnGetCards calls it only with
// a non-empty list. Without an organizer dropdown the games of all organizers go into one list.
void Lumora_LeaderBoard::SetOrganizerItem(const std::vector<CardData>& cards) {
  if (!organizerDropdown) {
    SetDropdownItem(cards);
    return;
  }
  organizerDropdown->ClearOptions();
  // The old listener holds the previous cards and names, so it must go before the options are
  // replaced.
  organizerDropdown->onValueChanged.RemoveAllListeners();
  std::vector<std::string> names;
  // Keeps each organizer once, in order of appearance, so an option's index is also its index in
  // names: A, B, A gives the options A and B.
  for (const CardData& c : cards)
    if (std::find(names.begin(), names.end(), c.organizer.userName) == names.end()) names.push_back(c.organizer.userName);
  organizerDropdown->AddOptions(names);
  organizerDropdown->SetValueWithoutNotify(0);
  engine::Ref<Lumora_LeaderBoard> self(this);
  // Captures the cards by value, because the listener runs long after the argument is gone.
  auto ofOrganizer = [cards](const std::string& name) {
    std::vector<CardData> out;
    for (const CardData& c : cards)
      if (c.organizer.userName == name) out.push_back(c);
    return out;
  };
  organizerDropdown->onValueChanged.AddListener([self, names, ofOrganizer](int a) {
    if (!self || a < 0 || a >= static_cast<int>(names.size())) return;
    dflog::Info("on change: " + names[static_cast<std::size_t>(a)]);
    self->SetDropdownItem(ofOrganizer(names[static_cast<std::size_t>(a)]));
  });
  // Setting the value silently fires no listener, so the first organizer's games have to be filled
  // in by hand.
  SetDropdownItem(ofOrganizer(names.front()));
}

void Lumora_LeaderBoard::SetDropdownItem(const std::vector<CardData>& cards) {
  dflog::Info("SetGameListItem : " + std::to_string(cards.size()));
  if (cards.empty()) return;
  if (gameDropdown) {
    gameDropdown->ClearOptions();
    gameDropdown->onValueChanged.RemoveAllListeners();
    std::vector<std::string> names;
    // Names are not merged here: two tables with the same game name get an option each, which
    // keeps the option index equal to the index in cards.
    for (const CardData& c : cards) names.push_back(c.gameName);
    gameDropdown->AddOptions(names);
    gameDropdown->SetValueWithoutNotify(0);
    engine::Ref<Lumora_LeaderBoard> self(this);
    gameDropdown->onValueChanged.AddListener([self, cards](int a) {
      if (!self || a < 0 || a >= static_cast<int>(cards.size())) return;
      dflog::Info("on change: " + cards[static_cast<std::size_t>(a)]._id);
      self->requestFilter.name = cards[static_cast<std::size_t>(a)].gameName;
      self->SetFilter(cards[static_cast<std::size_t>(a)]._id, true);
    });
  }
  // The first game is applied directly, as the dropdown was set without notifying. The name goes
  // in before SetFilter, whose load writes it to the board's name line.
  requestFilter.name = cards.front().gameName;
  SetFilter(cards.front()._id, true);
}

// Makes gameID the current game and updates the prize pool for it. The ID is stored before
// LoadData, which sends it; with updateData false the rows stay as they are.
void Lumora_LeaderBoard::SetFilter(const std::string& gameID, bool updateData) {
  requestFilter.m_GameIDFilter = gameID;
  if (VKR_PrizePoolUpdater* pool = prizePool.Get()) {
    if (gameID.empty()) pool->NoData();
    else pool->Show(gameID);
  }
  if (updateData) LoadData(requestFilter.filter);
}

void Lumora_LeaderBoard::LoadLeaderBoard(Filter filter) {
  // A group is visible when its object's name appears in groupList, so the objects must be named
  // exactly "Country", "Organizer" or "Game", as SetGroupFilter writes them.
  for (auto& g : groupFilters)
    if (g)
      g->SetActive(std::find(requestFilter.groupList.begin(), requestFilter.groupList.end(), g->Name()) !=
                   requestFilter.groupList.end());
  Show(tabPanel, requestFilter.showTab);
  // The game list names the game in view; the name line is for a board of one game.
  Show(mLeaderBoardName, !requestFilter.showTab);
  LoadData(filter);
}

void Lumora_LeaderBoard::LoadData(Filter filter) {
  dflog::Info("Load leaderboard data");
  requestFilter.filter = filter;
  sortBy = SortBy(filter);
  // League matches send no sort key for these two filters; the single-statistic filters keep
  // theirs.
  if ((filter == Filter::userRounds || filter == Filter::all) && requestFilter.matchTypeBoard == MatchType::leagueGamePlay)
    sortBy.clear();
  dflog::Info("leaderboard " + std::string(MatchTypeName(requestFilter.matchTypeBoard)) + " " + sortBy + " " +
              requestFilter.m_GameIDFilter);
  // The old deadline is dropped before the fetch and a new one is set after it, so a change of
  // filter starts a full interval. With the clock at 12 and a rate of 30 the next refresh is due
  // at 42; a rate of 0 or less leaves automatic refreshing off.
  CancelLeaderBoardRefresh();
  RefreshLeaderboardData();
  if (LeaderboardRefreshRate > 0) nextRefresh_ = clock_ + LeaderboardRefreshRate;
}

void Lumora_LeaderBoard::Update() {
  clock_ += GetRuntime().Time().deltaTime;
  // A negative nextRefresh_ means that no refresh is scheduled. The next deadline counts from the
  // present clock, so one long frame causes a single refresh and not a burst of overdue ones.
  if (nextRefresh_ >= 0 && clock_ >= nextRefresh_) {
    nextRefresh_ = clock_ + LeaderboardRefreshRate;
    RefreshLeaderboardData();
  }
}

void Lumora_LeaderBoard::CancelLeaderBoardRefresh() { nextRefresh_ = -1; }

void Lumora_LeaderBoard::RefreshLeaderboardData() {
  SetText(mLeaderBoardName, requestFilter.name);
  // A call made while a reply is still pending ends here and is not queued; the timer brings the
  // next attempt.
  if (!canSendLBRequest) {
    dflog::Error("can send request");
    return;
  }
  APIManager* api = APIManager::Instance();
  if (!api) return;
  // Lowered only once a manager is known to exist, because the reply handlers are what raise it
  // again; lowered earlier, a missing manager would block every later refresh.
  canSendLBRequest = false;
  Show(_refreshSpinner, true);
  // Numbers the request so that its callbacks can tell whether a later one has started. If the
  // reply to number 4 comes after number 5 was sent, it hides the spinner but leaves the rows
  // alone.
  const int generation = ++requestGeneration_;
  engine::Ref<Lumora_LeaderBoard> self(this);
  api->GetLeaderboardData(
      requestFilter.matchTypeBoard, requestFilter.betType, sortBy, requestFilter.m_GameIDFilter,
      Joined(requestFilter.countries),
      [self, generation](const std::vector<LeaderboardData>& list) {
        if (!self) return;
        Show(self->_refreshSpinner, false);
        if (generation == self->requestGeneration_) self->OnGetLeaderboardRequest(list);
      },
      [self, generation](const std::string& reason) {
        if (!self) return;
        Show(self->_refreshSpinner, false);
        if (generation == self->requestGeneration_) self->OnNoDataOrFailed(reason);
      });
  dflog::Info("refresh leaderboard for gameID: " + requestFilter.m_GameIDFilter);
}

// Rebuilds the country toggles from the template and then applies their state, which ends in a
// refresh.
void Lumora_LeaderBoard::SetCountryRadio() {
  if (_countryPanel)
    for (engine::GameObject* c : _countryPanel->Children()) {
      c->SetActive(false);
      GetRuntime().Destroy(c);
    }
  // Emptied together with the panel, so UpdateCountryFilter does not read toggles whose objects
  // are being destroyed.
  countryToggles.clear();
  engine::Ref<Lumora_LeaderBoard> self(this);
  for (const std::string& country : LeaderboardCountry::GetCountries()) {
    if (!_countryPanel) break;
    engine::GameObject* item = engine::ui::InstantiateTemplate(_leaderboardCountryItem, _countryPanel.Get(), GetRuntime());
    if (!item) continue;
    // The object's name carries the country: UpdateCountryFilter reads it back as the value to
    // send.
    item->SetName(country);
    if (auto* label = item->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(country);
    auto* toggle = item->GetComponent<engine::ui::Toggle>();
    if (!toggle) continue;
    toggle->onValueChanged.AddListener([self](bool) { if (self) self->UpdateCountryFilter(); });
    countryToggles.emplace_back(toggle);
  }
  UpdateCountryFilter();
}

// Brings requestFilter.countries into line with the toggles. A country is added only if it is not
// listed yet, so repeated calls create no duplicates, and a listed country that has no toggle
// stays listed.
void Lumora_LeaderBoard::UpdateCountryFilter() {
  auto& chosen = requestFilter.countries;
  for (auto& t : countryToggles) {
    if (!t) continue;
    const std::string name = t->Owner().Name();
    const bool listed = std::find(chosen.begin(), chosen.end(), name) != chosen.end();
    if (t->IsOn() && !listed) chosen.push_back(name);
    if (!t->IsOn() && listed) std::erase(chosen, name);
  }
  RefreshLeaderboardData();
}

void Lumora_LeaderBoard::OnToggle(bool on, const StateData& state) {
  if (!on) {
    // A hidden page must not go on polling the server; showing it again sets a new deadline
    // through LoadData.
    CancelLeaderBoardRefresh();
    if (VKR_PrizePoolUpdater* pool = prizePool.Get()) pool->Hide();
    return;
  }
  // Back from the statistics: the same game and statistic as before they opened.
  const Filter filter = std::any_cast<BackFromStatistics>(&state) ? requestFilter.filter : Filter::all;
  // Marks the tab silently, because LoadLeaderBoard below loads the same filter and a notifying
  // selection would start a load of its own.
  ShowTab(filter);
  if (VKR_PrizePoolUpdater* pool = prizePool.Get(); pool && !requestFilter.m_GameIDFilter.empty())
    pool->Show(requestFilter.m_GameIDFilter);
  ClearContainer();
  Show(highlightPrefab, false);
  const GameManager* manager = GameManager::Existing();
  Show(m_UserStats, manager && manager->SelectedMatch == MatchType::leagueGamePlay);
  // Must come before LoadLeaderBoard, which uses groupList to decide which filter groups are
  // visible.
  SetGroupFilter();
  LoadLeaderBoard(filter);
  SetCountryRadio();
}

// Returns the active rows only, since rows being retired are deactivated before they are
// destroyed.
std::vector<Lumora_LeaderBoardPlayer*> Lumora_LeaderBoard::Rows() const {
  std::vector<Lumora_LeaderBoardPlayer*> rows;
  if (LeaderBoardPointParentObject)
    for (engine::GameObject* c : LeaderBoardPointParentObject->Children())
      if (auto* row = c->GetComponent<Lumora_LeaderBoardPlayer>(); row && c->ActiveSelf()) rows.push_back(row);
  return rows;
}

void Lumora_LeaderBoard::OnGetLeaderboardRequest(const std::vector<LeaderboardData>& list) {
  Show(_loadingObject, false);
  // Raised before the list is looked at, so an empty answer also lets the next refresh through.
  canSendLBRequest = true;
  if (list.empty()) {
    dflog::Warning("OnGetLeaderboardRequest > jsonData was empty, ignore if quitting app");
    AssignZeroOrNullData();
    return;
  }
  dflog::Info("Get Leaderboard request finished with response of : " + std::to_string(list.size()));
  GetData(list);
}

// Fits the row objects to the list and reuses those already there. With 10 rows and 7 entries,
// rows 7 to 9 are retired; with 7 rows and 10 entries, three are created from the template.
void Lumora_LeaderBoard::GetData(const std::vector<LeaderboardData>& list) {
  Show(m_ZeroOrNullDataOb, false);
  _leaderboardData = list;
  if (!LeaderBoardPointParentObject) return;
  const auto children = LeaderBoardPointParentObject->Children();
  for (std::size_t i = list.size(); i < children.size(); ++i) {
    children[i]->SetActive(false);
    GetRuntime().Destroy(children[i]);
  }
  // Hidden first, so the pinned row comes back only if SetLeaderboardData finds the player in the
  // new list.
  Show(highlightPrefab, false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* o = i < children.size()
                                ? children[i]
                                : engine::ui::InstantiateTemplate(AllStatPrefab, LeaderBoardPointParentObject.Get(),
                                                                  GetRuntime());
    if (!o) continue;
    // The object's name counts from zero while the shown rank counts from one: "Rank0" displays
    // rank 1.
    o->SetName("Rank" + std::to_string(i));
    o->SetActive(true);
    if (auto* row = o->GetComponent<Lumora_LeaderBoardPlayer>())
      SetLeaderboardData(*row, list[i], static_cast<int>(i), true);
  }
  if (requestFilter.filter == Filter::userRounds) AssignZeroOrNullData();
}

// Copies one entry into a row and, for the player's own entry, marks it and fills the pinned copy.
// The fields must all be set before Init, which turns them into visible text.
void Lumora_LeaderBoard::SetLeaderboardData(Lumora_LeaderBoardPlayer& row, const LeaderboardData& entry, int rank,
                                            bool highlight) {
  using card_texts::Number;
  row.PlayerName = entry.playerName;
  row.GoalBy = Number(entry.goalFor);
  row.GoalAgainst = Number(entry.goalAgainst);
  row.GoalDifference = Number(entry.goalDiff);
  row.TotalMatch = row.Leg = entry.matchesPlayed;
  row.MatchWin = Number(entry.win);
  row.MatchLose = Number(entry.loss);
  row.Cleansheet = Number(entry.cleanSheet);
  row.Points = Number(entry.points);
  row.AveragePointsPerMinute = Number(entry.avgPointsPerMinute);
  row.Rank = rank + 1;
  row.WinLead = Number(entry.highestWinStreak);
  row.Round = entry.leagueRound;
  // Only the first prize of the entry is shown; with an empty list it is 0, and Init then hides
  // the prize column.
  row.Prize = entry.prize.empty() ? 0 : entry.prize.front();
  const Filter f = requestFilter.filter;
  row.Init(f == Filter::userRounds || f == Filter::all, requestFilter.matchTypeBoard == MatchType::leagueGamePlay, f);
  const std::string me = PlayerSettings::LocalPlayerID();
  // An empty local ID matches nobody, so an entry without a name is not taken for the player.
  if (entry.playerName != me || me.empty()) return;
  // Has to follow Init, which writes the plain name and would remove the colour.
  row.SetHighlightName();
  if (!highlight || !highlightPrefab) return;
  // The own row is pinned outside the list with the same rank.
  highlightPrefab->SetActive(true);
  // The pinned row goes through the same function with highlight false, which ends the recursion
  // after one level.
  if (auto* pinned = highlightPrefab->GetComponent<Lumora_LeaderBoardPlayer>())
    SetLeaderboardData(*pinned, entry, rank, false);
}

void Lumora_LeaderBoard::ClearContainer() {
  SetText(defaultLable, Localize("Ui.PleaseWaitLoadingData"));
  if (LeaderBoardPointParentObject)
    for (engine::GameObject* c : LeaderBoardPointParentObject->Children()) {
      c->SetActive(false);
      GetRuntime().Destroy(c);
    }
}

// Shows the message panel with the text for the current filter: entry 1 of kZeroData for the
// user's rounds, entry 0 for the others.
void Lumora_LeaderBoard::AssignZeroOrNullData() {
  if (m_ZeroOrNullDataOb)
    if (auto* text = m_ZeroOrNullDataOb->GetComponentInChildren<engine::ui::Text>(true))
      text->SetText(kZeroData[requestFilter.filter == Filter::userRounds ? 1 : 0]);
  Show(m_ZeroOrNullDataOb, true);
}

void Lumora_LeaderBoard::OnNoDataOrFailed(const std::string& reason) {
  dflog::Error("OnNoDataOrFailed " + reason);
  // Raised on failure as well, so the refresh timer can try again after a failed request.
  canSendLBRequest = true;
  ClearContainer();
  AssignZeroOrNullData();
  Show(_loadingObject, false);
  Show(highlightPrefab, false);
}

// Chooses the columns by the kind of list: mainLB shows the full set of figures, otherwise
// statValue alone stands beside name and rank. The prize also needs a league and an amount above
// zero, and the round column depends on isLeague alone.
void Lumora_LeaderBoardPlayer::Init(bool mainLB, bool isLeague, Lumora_LeaderBoard::Filter filter) {
  using F = Lumora_LeaderBoard::Filter;
  // The text is written even when the column is switched off, so a reused row does not keep an
  // earlier entry's value behind a hidden label.
  auto set = [](const engine::Ref<engine::ui::Text>& t, const std::string& v, bool on) {
    if (!t) return;
    t->SetText(v);
    t->SetEnabled(on);
  };
  set(Name, PlayerName, true);
  set(rank, std::to_string(Rank), true);
  set(allmatches, std::to_string(TotalMatch), mainLB);
  set(matchwin, MatchWin, mainLB);
  set(matchlose, MatchLose, mainLB);
  set(goalfor, GoalBy, mainLB);
  set(goalagainst, GoalAgainst, mainLB);
  set(goaldiff, GoalDifference, mainLB);
  set(points, Points, mainLB);
  set(avgPPMText, AveragePointsPerMinute, mainLB);
  set(prizeFor, card_texts::LeaderboardPrize(Currency, Prize), mainLB && isLeague && Prize > 0);
  set(leagueRoundText, std::to_string(Round), isLeague);
  // A statistic's own list shows that statistic in one column.
  std::string stat;
  // The filters left to default are those of the full list, where stat stays empty and its column
  // is hidden.
  switch (filter) {
    case F::score: stat = GoalBy; break;
    case F::conceded: stat = GoalAgainst; break;
    case F::winStreak: stat = WinLead; break;
    case F::cleanSheets: stat = Cleansheet; break;
    case F::avgPointsPerMinute: stat = AveragePointsPerMinute; break;
    default: break;
  }
  set(statValue, stat, !mainLB);
}

// Wraps the label's text in a colour tag and leaves PlayerName plain. The next Init writes the
// plain name again, so a row reused for another player loses the colour.
void Lumora_LeaderBoardPlayer::SetHighlightName() {
  if (Name) Name->SetText("<color=#FBF719>" + PlayerName + "</color>");
}
