/*
 * Teaches the layout loader to build the client's screens and controls from JSON. Each type name
 * is registered with a factory; when a layout names that type, the factory adds the component to
 * the object, copies plain values out of the properties and hands references to other objects to
 * the binder. Screen ids are turned from names into enum values on the way. TabManager alone also
 * leaves work for after the binding, because its labels are found through a bound button.
 * Registration has to come before a layout that uses these names is built.
 */
#include "client/widgets/widget_components.h"

#include <string>
#include <vector>

#include "client/services/localized_text.h"
#include "client/services/page.h"
#include "client/services/tab_manager.h"
#include "client/services/ui_manager.h"
#include "client/services/vkr_prize_pool_updater.h"
#include "client/services/widget.h"
#include "client/widgets/auto_toggle_grouper.h"
#include "client/widgets/avatar_position.h"
#include "client/widgets/confirm_exit_widget.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/no_internet_popup_widget.h"
#include "client/widgets/retry_widget.h"
#include "client/widgets/selector_field.h"
#include "client/widgets/waiting_widget.h"
#include "client/widgets/warning_popup_widget.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Shared by page and widget ids; `named` is the lookup for the enum in question. A missing or
// empty name is a normal case and gives `fallback` silently, while a name the lookup does not know
// is logged first. For example, "PageID": "Foo" with no such page logs unknown PageID "Foo" and
// gives Page_ID::None, so the layout still builds.
template <class Id>
Id IdFromName(const Json& props, std::string_view key, std::optional<Id> (*named)(std::string_view), Id fallback) {
  const std::string name = Read<std::string>(props, key, "");
  if (name.empty()) return fallback;
  if (const std::optional<Id> id = named(name)) return *id;
  engine::ui::LogLayoutError("layout", "unknown " + std::string(key) + " \"" + name + "\"");
  return fallback;
}

}  // namespace

Page_ID PageIdOf(const Json& p, std::string_view key) { return IdFromName(p, key, &PageIdNamed, Page_ID::None); }
Widget_ID WidgetIdOf(const Json& p) { return IdFromName(p, "WidgetID", &WidgetIdNamed, Widget_ID::None); }

void RegisterWidgetComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Gives the layout code the client's own lookup for localised text; the leading :: picks the
  // global Localize.
  engine::ui::SetLocalizer([](std::string_view key) { return ::Localize(key); });
  RegisterComponentType("UI_Manager", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // Only stores the id. The assignment also happens when the layout has no "StartingPage", and
    // the value is then Page_ID::None.
    o.AddComponent<UI_Manager>()->StartingPage = PageIdOf(p, "StartingPage");
  });
  RegisterComponentType("Page", [](engine::GameObject& o, const Json& p, LayoutBinder&) { AddPage<Page>(o, PageIdOf(p)); });
  RegisterComponentType("Widget",
                        [](engine::GameObject& o, const Json& p, LayoutBinder&) { AddWidget<Widget>(o, WidgetIdOf(p)); });
  RegisterComponentType("LoadingWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<LoadingWidget>(o, WidgetIdOf(p));
    // The string is the property to read from the layout, and the member is passed by reference
    // for the binder to fill. The two names match by convention only, so renaming a member leaves
    // existing layouts valid, but changing the string does not.
    b.Bind(p, "_messageText", w->_messageText);
    b.Bind(p, "_spinner", w->_spinner);
  });
  RegisterComponentType("InformationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<InformationWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_title", w->_title);
    b.Bind(p, "_content", w->_content);
    b.Bind(p, "_okLabel", w->_okLabel);
    b.Bind(p, "_okButton", w->_okButton);
  });
  RegisterComponentType("ConfirmationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<ConfirmationWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_title", w->_title);
    b.Bind(p, "_content", w->_content);
    b.Bind(p, "_yesButton", w->_yesButton);
    b.Bind(p, "_noButton", w->_noButton);
  });
  RegisterComponentType("ConfirmExitWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<ConfirmExitWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_infoText", w->_infoText);
    b.Bind(p, "_cancelButton", w->_cancelButton);
    b.Bind(p, "_exitButton", w->_exitButton);
  });
  RegisterComponentType("NoInternetPopUpWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<NoInternetPopUpWidget>(o, WidgetIdOf(p));
    b.Bind(p, "_retryButton", w->_retryButton);
    b.Bind(p, "_offlineButton", w->_offlineButton);
  });
  RegisterComponentType("RetryWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_retryButton", AddWidget<RetryWidget>(o, WidgetIdOf(p))->_retryButton);
  });
  RegisterComponentType("WaitingWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_messageText", AddWidget<WaitingWidget>(o, WidgetIdOf(p))->_messageText);
  });
  RegisterComponentType("WarningPopupWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "_closeButton", AddWidget<WarningPopupWidget>(o, WidgetIdOf(p))->_closeButton);
  });
  RegisterComponentType("SelectorField", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<SelectorField>();
    b.Bind(p, "__previousButton", s->__previousButton);
    b.Bind(p, "__nextButton", s->__nextButton);
    b.Bind(p, "__currentSelectionText", s->__currentSelectionText);
    // A layout that leaves these out gets an empty option list, a current index of -1 and no
    // wrapping.
    s->Configure(Read<std::vector<std::string>>(p, "__options", {}), Read<int>(p, "__current", -1),
                 Read<bool>(p, "__wrap", false));
  });
  RegisterComponentType("AutoToggleGrouper", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AutoToggleGrouper>();
  });
  RegisterComponentType("AvatarPosition", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<AvatarPosition>();
  });
  // "tabs": [{"id": 0, "name": "Points", "btnHeader": "...", "isOnObject": "...", "canvasContent": "..."}]:
  // a header's title goes to the first label under its button.
  RegisterComponentType("TabManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* tabs = o.AddComponent<TabManager>();
    tabs->initOnStart = Read<bool>(p, "initOnStart", true);
    // The default 0 agrees with the id the first tab gets below when its entry gives none.
    tabs->defaultId = Read<int>(p, "defaultId", 0);
    const auto it = p.find("tabs");
    // Without a "tabs" array the component stays on the object with the two settings above, and
    // nothing is bound or deferred.
    if (it == p.end() || !it->is_array()) return;
    tabs->tabs.resize(it->size());  // bound by address below: no reallocation after this
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& t = (*it)[i];
      // A malformed entry is skipped but keeps its slot as a default TabProfile, so later tabs do
      // not shift. With [{}, 5, {}] the third entry still fills tabs[2] and gets id 2.
      if (!t.is_object()) continue;
      TabProfile& tab = tabs->tabs[i];
      tab.id = Read<int>(t, "id", static_cast<int>(i));
      tab.name = Read<std::string>(t, "name", "");
      b.Bind(t, "btnHeader", tab.btnHeader);
      b.Bind(t, "isOnObject", tab.isOnObject);
      b.Bind(t, "canvasContent", tab.canvasContent);
      b.Bind(t, "canvasRect", tab.canvasRect);
    }
    // The deferred step holds a Ref rather than the raw pointer, so it can tell whether the
    // component is gone by the time it runs.
    engine::Ref<TabManager> self(tabs);
    // The label is searched for from the button's owner, so btnHeader has to be resolved first;
    // reading it here directly would be too early.
    b.Later([self] {
      if (!self) return;
      // A tab with no header button or an empty name is passed over, and its textHeader stays as
      // it was.
      for (TabProfile& tab : self->tabs)
        if (tab.btnHeader && !tab.name.empty())
          tab.textHeader = tab.btnHeader->Owner().GetComponentInChildren<engine::ui::Text>(true);
    });
  });
  // The label is the object's own text.
  RegisterComponentType("VKR_PrizePoolUpdater", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // The text is fetched at once and not through the binder, so it must already be on the object
    // when this factory runs.
    auto* pool = o.AddComponent<VKR_PrizePoolUpdater>();
    pool->m_RefreshRate = Read<float>(p, "m_RefreshRate", 0.0f);
    pool->m_IsInGame = Read<bool>(p, "m_IsInGame", false);
    pool->m_DisplayText = o.GetComponent<engine::ui::Text>();
  });
}
