/*
 * Ties the "PlayLocalMatchButton" layout type to its component and brings in the formation
 * components through their own registration call.
 */
#include "client/menus/match_menu_components.h"

#include "client/match_play/match_scene.h"
#include "client/menus/play_local_match_button.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

void RegisterMatchMenuComponents() {
  RegisterFormationComponents();
  // An "opponent" of "player" gives LocalOpponent::SecondPlayer; a missing field or other text,
  // "Player" with a capital included, gives the bot.
  RegisterComponentType("PlayLocalMatchButton", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    o.AddComponent<PlayLocalMatchButton>()->opponent =
        Read<std::string>(p, "opponent", "bot") == "player" ? LocalOpponent::SecondPlayer : LocalOpponent::Bot;
  });
}
