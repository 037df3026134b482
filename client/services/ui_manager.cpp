/*
 * Keeps the registered screens and the record of which are open, and switches them by id. A page
 * change closes the open page, opens the destination, then moves OpenPage and PreviousPage and
 * tells the listeners. Widgets are tracked twice, in a set for membership and in openOrder_ for
 * stacking, and both must change together. Screens have to be registered before they can be
 * opened.
 */
#include "client/services/ui_manager.h"

#include <algorithm>

#include "client/services/text_format.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {
template <class Entries>
auto* FindIn(const Entries& entries, int id) {
  // An entry whose component is gone is passed over, which frees its id for a new registration
  // although the dead entry stays in the list.
  for (const auto& e : entries)
    if (e.id == id && e.alive) return e.screen;
  // The cast gives both returns the same pointer type, which the deduced return type requires.
  return static_cast<decltype(entries.front().screen)>(nullptr);
}
}  // namespace

void UI_Manager::Awake() {
  // A later manager destroys its own object and leaves the first one in place.
  if (instance_ && instance_.Get() != this) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  instance_ = this;
}

void UI_Manager::OnDestroy() {
  // Only the current instance clears the pointer; a duplicate being destroyed must not unset the
  // first manager.
  if (instance_.Get() == this) instance_ = nullptr;
}

ManagedPage* UI_Manager::FindPage(Page_ID id) const { return FindIn(_registeredPages, static_cast<int>(id)); }
ManagedWidget* UI_Manager::FindWidget(Widget_ID id) const { return FindIn(_registeredWidgets, static_cast<int>(id)); }

// The first screen registered under an id keeps it.
template <class Entries, class Id, class Screen>
void UI_Manager::Register(Entries& entries, Id id, Screen* screen) {
  if (!screen) return;
  if (Screen* first = FindIn(entries, static_cast<int>(id))) {
    dflog::Info(FormatText("{0} already registered at {1}", {first->AsComponent().Owner().Name(), NameOf(id)}));
    return;
  }
  // The raw pointer cannot tell whether its screen still exists, so a Ref to the same component is
  // stored beside it.
  entries.push_back({static_cast<int>(id), screen, engine::Ref<engine::Component>(&screen->AsComponent())});
}

void UI_Manager::RegisterPage(Page_ID id, ManagedPage* page) { Register(_registeredPages, id, page); }
void UI_Manager::RegisterWidget(Widget_ID id, ManagedWidget* widget) { Register(_registeredWidgets, id, widget); }

void UI_Manager::GoToPage(Page_ID destination, const StateData& stateData) {
  dflog::Info(FormatText("destination {0} | previousPage: {1}", {NameOf(destination), NameOf(PreviousPage)}));
  // The open page closes before the destination is looked up, so it closes even when the
  // destination turns out to be unregistered. During both toggles the fields still hold their old
  // values.
  if (ManagedPage* open = FindPage(OpenPage)) {
    open->InternalToggle(false);
    open->OnToggle(false, {});
  }
  if (ManagedPage* page = FindPage(destination)) {
    page->InternalToggle(true);
    page->OnToggle(true, stateData);
    // PreviousPage must take the old OpenPage before that is overwritten. Listeners run last and
    // see the new values: from LoginMenu to MainMenu they find OpenPage MainMenu and PreviousPage
    // LoginMenu.
    PreviousPage = OpenPage;
    OpenPage = destination;
    OnPageChange.Invoke(destination);
  } else if (destination == Page_ID::None) {
    // No page: the scene's own screen shows. Kept as open, the page just closed would
    // come back as the "previous" of the next page opened.
    PreviousPage = OpenPage;
    OpenPage = Page_ID::None;
    OnPageChange.Invoke(destination);
  } else {
    dflog::Info("<color=blue>A null or unregistered page was requested: " + NameOf(destination) + "</color>");
  }
}

// Going back is itself a page change, so the two fields swap and a second call returns to the page
// just left; there is no deeper history.
void UI_Manager::GoPreviousPage(const StateData& stateData) { GoToPage(PreviousPage, stateData); }

ManagedPage* UI_Manager::GetPage(Page_ID destination) const {
  ManagedPage* page = FindPage(destination);
  if (!page) dflog::Warning("No page registered under that destination exists");
  return page;
}

void UI_Manager::AddWidget(Widget_ID target, const StateData& refData) {
  ManagedWidget* widget = FindWidget(target);
  if (!widget) {
    dflog::Error("Widget " + NameOf(target) + " is not ready");
    return;
  }
  if (OpenWidgets.count(target)) {
    widget->OnWidgetExistAlready(refData);
    return;
  }
  // Listed only after Toggle returns, so a widget being switched on does not yet find itself in
  // OpenWidgets.
  widget->Toggle(true, refData);
  OpenWidgets.insert(target);
  openOrder_.push_back(target);
}

void UI_Manager::RemoveWidget(Widget_ID target, const StateData& refData) {
  if (!OpenWidgets.count(target)) return;
  // Unlisted before the toggle, and even when the widget itself no longer exists, so no dead id
  // stays open.
  OpenWidgets.erase(target);
  std::erase(openOrder_, target);
  if (ManagedWidget* widget = FindWidget(target)) widget->Toggle(false, refData);
}

ManagedWidget* UI_Manager::GetWidget(Widget_ID destination) const {
  ManagedWidget* widget = FindWidget(destination);
  if (!widget) dflog::Info("<color=red>No widget registered under " + NameOf(destination) + "</color>");
  return widget;
}

void UI_Manager::ClearAllWidgets() {
  // Iterates over a copy because RemoveWidget erases from OpenWidgets, which would invalidate the
  // loop's iterator.
  const std::set<Widget_ID> open = OpenWidgets;
  for (Widget_ID id : open) RemoveWidget(id, {});
}

void UI_Manager::ToggleAllPages(bool on) {
  // Live returns a separate vector, so a screen registering during a toggle does not disturb this
  // loop.
  for (ManagedPage* page : Live(_registeredPages)) {
    page->InternalToggle(on);
    page->OnToggle(on, {});
  }
}

void UI_Manager::ToggleAllWidgets(bool on) {
  for (ManagedWidget* widget : Live(_registeredWidgets)) widget->Toggle(on, {});
}
