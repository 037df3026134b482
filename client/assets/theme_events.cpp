/*
 * Keeps handlers in registration order under rising ids and calls them with one label. The mutex
 * guards the list and the id counter, and is let go before the first handler runs.
 */
#include "client/assets/theme_events.h"

#include "client/assets/asset_holder_manager.h"

LabelEvent ThemeManager::ThemeEvent;
LabelEvent BrandAssetManager::ChannelEvent;

LabelEvent::Id LabelEvent::Register(Handler handler) {
  std::lock_guard lock(mutex_);
  list_.emplace_back(++next_, std::move(handler));
  return next_;
}

void LabelEvent::Unregister(Id id) {
  std::lock_guard lock(mutex_);
  std::erase_if(list_, [id](const auto& entry) { return entry.first == id; });
}

// A handler removed by an earlier one during this call still gets the label, as the copy was
// already taken.
void LabelEvent::Trigger(const std::string& label) const {
  std::vector<std::pair<Id, Handler>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = list_;
  }
  for (const auto& entry : snapshot)
    if (entry.second) entry.second(label);
}

void LabelEvent::Clear() {
  std::lock_guard lock(mutex_);
  list_.clear();
}

std::size_t LabelEvent::Count() const {
  std::lock_guard lock(mutex_);
  return list_.size();
}

void BrandAssetManager::Start() {
  labelChannel = LumoraVessaAssetHolderManager::CurrentAssetLabel;
  ChannelEvent.Trigger(labelChannel);
}
