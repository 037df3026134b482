#include "client/menus/back_state_button.h"

#include <algorithm>
#include <set>

#include "client/assets/pack_panel.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/draw_list.h"

void BackStateButton::Back() { GameStates::GoBack(); }

void BackStateButton::BackKey() {
  UI_Manager* ui = UI_Manager::Instance();
  // Whatever is shown over the page goes first, the loading overlay included. A widget
  // listed open but no longer shown (hidden by its own code) is only forgotten: Back
  // must not be spent on something the player cannot see.
  const bool overPage = ui && std::any_of(ui->OpenWidgets.begin(), ui->OpenWidgets.end(), [ui](Widget_ID id) {
    ManagedWidget* widget = ui->GetWidget(id);
    return widget && engine::ui::IsShown(widget->AsComponent().Owner());
  });
  if (ui && !overPage) {
    const std::set<Widget_ID> stale = ui->OpenWidgets;
    for (Widget_ID id : stale) ui->RemoveWidget(id, {});
  }
  if (overPage) {
    const std::set<Widget_ID> open = ui->OpenWidgets;
    for (Widget_ID id : open) {
      if (id == Widget_ID::LoadingOverlay) {
        if (auto* loading = ui->GetWidget<LoadingWidget>()) loading->ForceClose();
      } else {
        ui->RemoveWidget(id, {});
      }
    }
    return;
  }
  // The theme packs panel opens over the menu on its own, not as a managed widget.
  for (AddressableWithBundles* packs : engine::Runtime::Get().FindObjectsOfType<AddressableWithBundles>()) {
    if (packs->IsShown()) {
      packs->CLosePanel();
      return;
    }
  }
  const GAME_STATE state = GameStates::currentState;
  if (state == GAME_STATE::TOURNAMENTMENU && ui) {
    // The zone menu is no page: the tournament scene's pages open over it, and Back
    // closes the one shown before it leaves the zone menu.
    ManagedPage* page = ui->OpenPage == Page_ID::None ? nullptr : ui->GetPage(ui->OpenPage);
    if (page && engine::ui::IsShown(page->AsComponent().Owner())) {
      ui->GoToPage(Page_ID::None, {});
      return;
    }
  }
  if (state == GAME_STATE::MAIN_MENU || state == GAME_STATE::MAIN_MENU_OFFLINE || state == GAME_STATE::TAVRINLOGIN) {
    // A page opened over the state's own (the identity upload from the menu, say) has no
    // state to step back from: Back returns to the state's page before it asks to quit.
    const Page_ID home = state == GAME_STATE::TAVRINLOGIN ? Page_ID::LoginMenu : Page_ID::MainMenu;
    if (ui && ui->OpenPage != home && ui->OpenPage != Page_ID::None) {
      ui->GoToPage(home, {});
      return;
    }
    if (ui)
      ui->AddWidget(Widget_ID::Confirmation,
                    ConfirmationWidget::ConfirmInfo{kQuitTitle, kQuitQuestion, [] { engine::Runtime::Get().Quit(); }, {}});
    return;
  }
  Back();
}

void BackStateButton::Awake() {
  if (auto* b = GetComponent<engine::ui::Button>()) listener_ = b->onClick.AddListener([] { Back(); });
}

void BackStateButton::OnDestroy() {
  if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.RemoveListener(listener_);
}
