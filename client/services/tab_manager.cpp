/*
 * Switches content panels by tab id. Init ties each header to SelectTabById, which hides every
 * panel, shows the first match and reports the id; the default selection takes the same path as a
 * click, so it is reported too.
 */
#include "client/services/tab_manager.h"

#include <algorithm>

void TabProfile::Init(const std::string& title, std::function<void()> onClickEvent) {
  if (textHeader) textHeader->SetText(title);
  if (engine::ui::Button* button = btnHeader.Get()) {
    // Clearing first keeps a repeated Init from stacking listeners and reporting one click several
    // times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([onClickEvent = std::move(onClickEvent)] {
      if (onClickEvent) onClickEvent();
    });
  }
}

void TabProfile::SetActiveTab(bool on) {
  if (engine::CanvasGroup* content = canvasContent.Get()) content->SetShown(on);
  if (engine::GameObject* look = isOnObject.Get()) look->SetActive(on);
}

void TabManager::Init() {
  for (TabProfile& tab : tabs) {
    const int id = tab.id;
    // The click holds a Ref, so it does nothing once the manager is gone.
    engine::Ref<TabManager> self(this);
    tab.Init(tab.name, [self, id] {
      if (TabManager* manager = self.Get()) manager->SelectTabById(id);
    });
  }
  SelectTabById(defaultId);
}

void TabManager::Init(OnEventChangedTabContent onPassChangedContent) {
  // Stored before Init(), because selecting the default tab already reports through it.
  onChangedTabContent = std::move(onPassChangedContent);
  Init();
}

void TabManager::SelectTabById(int id) {
  auto found = std::find_if(tabs.begin(), tabs.end(), [id](const TabProfile& t) { return t.id == id; });
  // Leaves before anything is hidden, so an unknown id keeps the current panel.
  if (found == tabs.end()) return;
  for (TabProfile& tab : tabs) tab.SetActiveTab(false);
  found->SetActiveTab(true);
  if (onChangedTabContent) onChangedTabContent(id);
}

void TabManager::RemapReferences(const engine::CloneMap& map) {
  for (TabProfile& tab : tabs) {
    map.Remap(tab.btnHeader);
    map.Remap(tab.isOnObject);
    map.Remap(tab.canvasContent);
    map.Remap(tab.canvasRect);
  }
}
