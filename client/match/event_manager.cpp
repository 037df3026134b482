/*
 * Fetches the list of event tables once at Start, keeps it, and lights the markers that match.
 * Menu items are lit by the manager when the answer arrives, matched by kind of table. Other items
 * ask for themselves through IsOnEvent, matched by table id, and get a yes only after the answer
 * is in. Drop-down rows use a separate list of row numbers that does not come from the answer.
 */
#include "client/match/event_manager.h"

#include <algorithm>

#include "client/services/player_settings.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

void EventManager::Start() {
  instance_ = this;
  LoadCurrentEvent();
}

void EventManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void EventManager::LoadCurrentEvent() {
  // The answer can come after this component is destroyed, so both handlers keep the token and
  // check it before they touch this.
  auto alive = Token();
  auto ok = [this, alive](const std::vector<EventResponse>& list) {
    if (*alive) OnSuccessGetEvent(list);
  };
  auto failed = [this, alive](const std::string& error) {
    if (*alive) OnFailedGetEvent(error);
  };
  if (fetch) return fetch(ok, failed);
  // Without an open session there is nothing to ask (the menu is leaving for the log-in).
  APIManager* api = APIManager::Instance();
  if (api && PlayerSettings::IsLoggedIn()) api->GetHighlightedTable(ok, failed);
}

// Replaces the kept list and counts again from zero, so a second load does not add to the first.
void EventManager::OnSuccessGetEvent(const std::vector<EventResponse>& responses) {
  _responses = responses;
  counts_.clear();
  for (const EventResponse& r : responses) {
    // try_emplace inserts a count of 1 for a new kind and otherwise leaves the entry alone. Two
    // tables of kind "pwf" give 1, then 2.
    auto [it, fresh] = counts_.try_emplace(r.betType, EventData{1});
    if (!fresh) ++it->second.eventCount;
    dflog::Error("event table " + r._id);
  }
  // Items whose kind is not in the answer keep the state they had; they are not switched off.
  for (auto& ref : _mainMenuItem)
    if (EventItem* item = ref.Get(); item && counts_.contains(item->gameType)) item->ShowNotif(true);
}

void EventManager::OnFailedGetEvent(const std::string& error) { dflog::Error("Failed to get event : " + error); }

bool EventManager::GetEventStatus(const std::string& gameId) const {
  return std::any_of(_responses.begin(), _responses.end(), [&](const EventResponse& r) { return r._id == gameId; });
}

void EventItem::IsOnEvent(const std::string& gameId) {
  EventManager* manager = EventManager::Instance();
  if (!manager || !manager->GetEventStatus(gameId)) return;
  ShowNotif(true);
}

// Lights the image and the number but leaves _notifItem alone, unlike ShowNotif.
void EventItem::SetCountEvent(int count) {
  if (auto* o = _notifImage.Get()) o->SetActive(true);
  if (auto* t = _numberText.Get()) {
    t->SetEnabled(true);
    t->SetText(std::to_string(count));
  }
}

void EventItem::ShowNotif(bool show) {
  if (auto* o = _notifImage.Get()) o->SetActive(show);
  if (auto* o = _notifItem.Get()) o->SetActive(show);
}

void EventDropdown::Start() {
  EventManager* manager = EventManager::Instance();
  auto* image = _notifImage.Get();
  if (!manager || !image) return;
  // Rows are numbered one below their sibling index: sibling 1 is row 0, and sibling 0 gives -1.
  // The list is read only here, so it must be filled before this row starts.
  const int row = static_cast<int>(Owner().SiblingIndex()) - 1;
  const auto& marked = manager->EventIndexDropdown;
  if (std::find(marked.begin(), marked.end(), row) != marked.end()) image->SetActive(true);
}
