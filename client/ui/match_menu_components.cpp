/*
 * Registers the layout types for choosing a formation and starting a local match. Each function
 * adds its component and fills the fields from properties that mostly carry the same names as the
 * fields, so renaming a key here means changing the layouts too.
 */
#include "client/ui/match_menu_components.h"

#include "client/services/ui_ids.h"
#include "client/services/widget.h"
#include "client/ui/formation_widget.h"
#include "client/ui/play_local_match_button.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

void RegisterMatchMenuComponents() {
  RegisterComponentType("FormationView", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* v = o.AddComponent<FormationView>();
    b.Bind(p, "__nameText", v->__nameText);
    b.Bind(p, "__positionsRoot", v->__positionsRoot);
    b.BindList(p, "__positionTargets", v->__positionTargets);
    b.Bind(p, "_button", v->_button);
  });
  RegisterComponentType("FormationWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The id is fixed here, so a WidgetID in the layout has no effect on this type.
    auto* w = AddWidget<FormationWidget>(o, Widget_ID::Formation);
    b.Bind(p, "__applyButton", w->__applyButton);
    b.Bind(p, "__backButton", w->__backButton);
    b.Bind(p, "_selectedText", w->_selectedText);
    b.Bind(p, "_playerNameText", w->_playerNameText);
    b.Bind(p, "_timerPanel", w->_timerPanel);
    b.Bind(p, "_timerText", w->_timerText);
    if (auto it = p.find("formationTabs"); it != p.end() && it->is_array()) {
      // Sized once before the loop, so no later growth moves the tabs whose fields are handed to
      // Bind.
      w->formationTabs.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& tab = (*it)[i];
        w->formationTabs[i].Type = Read<int>(tab, "Type", 0);
        b.Bind(tab, "container", w->formationTabs[i].container);
        b.Bind(tab, "toggle", w->formationTabs[i].toggle);
      }
    }
  });
  RegisterComponentType("PlayLocalMatchButton", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    // Only the exact text "player" selects the second player; a missing or different value gives
    // the bot.
    o.AddComponent<PlayLocalMatchButton>()->opponent =
        Read<std::string>(p, "opponent", "bot") == "player" ? LocalOpponent::SecondPlayer : LocalOpponent::Bot;
  });
}
