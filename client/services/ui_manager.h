#pragma once
// The one component through which every screen is shown and hidden. Pages fill the
// screen, one open at a time; widgets (pop-ups, overlays) open over them in any number.
// Screens register under their ids when they wake and are addressed by id from then on.

#include <set>
#include <utility>
#include <vector>

#include "client/services/ui_ids.h"
#include "client/services/ui_screen.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/log/log.h"

class UI_Manager : public engine::Component {
 public:
  static UI_Manager* Instance() { return instance_.Get(); }

  engine::Ref<engine::Component> tutorialHandler;  // set in the scene; not used here
  Page_ID StartingPage = Page_ID::None;
  Page_ID OpenPage = Page_ID::None;
  Page_ID PreviousPage = Page_ID::None;
  engine::Event<Page_ID> OnPageChange;
  std::set<Widget_ID> OpenWidgets;
  // The open widgets, the newest last (Back closes the one on top).
  const std::vector<Widget_ID>& OpenOrder() const { return openOrder_; }
  bool Debug = false;

  void RegisterPage(Page_ID id, ManagedPage* page);
  void RegisterWidget(Widget_ID id, ManagedWidget* widget);

  void GoToPage(Page_ID destination, const StateData& stateData = {});
  void GoPreviousPage(const StateData& stateData = {});
  ManagedPage* GetPage(Page_ID destination) const;
  template <class T>
  T* GetPage() const;

  void AddWidget(Widget_ID target, const StateData& refData = {});
  template <class T>
  T* AddGetWidget(Widget_ID target, const StateData& stateData = {});
  void RemoveWidget(Widget_ID target, const StateData& refData = {});
  ManagedWidget* GetWidget(Widget_ID destination) const;
  template <class T>
  T* GetWidget() const;
  void ClearAllWidgets();

  // Visibility only: OpenPage and OpenWidgets stay as they are.
  void ToggleAllPages(bool on);
  void ToggleAllWidgets(bool on);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Widget_ID> openOrder_;
  template <class Screen>
  struct Entry {
    int id;
    Screen* screen;
    engine::Ref<engine::Component> alive;
  };
  template <class Entries, class Id, class Screen>
  static void Register(Entries& entries, Id id, Screen* screen);
  ManagedPage* FindPage(Page_ID id) const;
  ManagedWidget* FindWidget(Widget_ID id) const;
  template <class Screen>
  static std::vector<Screen*> Live(const std::vector<Entry<Screen>>& entries);

  std::vector<Entry<ManagedPage>> _registeredPages;  // in order of registration
  std::vector<Entry<ManagedWidget>> _registeredWidgets;
  static inline engine::Ref<UI_Manager> instance_;
};

template <class Screen>
std::vector<Screen*> UI_Manager::Live(const std::vector<Entry<Screen>>& entries) {
  std::vector<Screen*> out;
  for (const auto& e : entries)
    if (e.alive) out.push_back(e.screen);
  return out;
}

template <class T>
T* UI_Manager::GetPage() const {
  for (ManagedPage* page : Live(_registeredPages))
    if (T* typed = dynamic_cast<T*>(page)) return typed;
  dflog::Warning("No page registered under that destination exists");
  return nullptr;
}

template <class T>
T* UI_Manager::GetWidget() const {
  for (ManagedWidget* widget : Live(_registeredWidgets))
    if (T* typed = dynamic_cast<T*>(widget)) return typed;
  dflog::Info("No Widget registered under that destination exists");
  return nullptr;
}

template <class T>
T* UI_Manager::AddGetWidget(Widget_ID target, const StateData& stateData) {
  AddWidget(target, stateData);
  return dynamic_cast<T*>(FindWidget(target));
}
