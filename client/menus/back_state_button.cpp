#include "client/menus/back_state_button.h"

#include <algorithm>
#include <vector>

#include "client/assets/pack_panel.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

namespace {

// States shown by a widget alone, over the page of the state before.
struct StateScreen {
  GAME_STATE state;
  Widget_ID widget;
};
constexpr StateScreen kWidgetStates[] = {{GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE, Widget_ID::Formation}};

// Parts of the match's show, not pop-ups a person closes: Back passes over them.
constexpr Widget_ID kShowWidgets[] = {Widget_ID::MatchStartCountdown, Widget_ID::GoalAnimation, Widget_ID::Foul,
                                      Widget_ID::RefereeWidget, Widget_ID::Notification, Widget_ID::SlowNetworkWidget};

}  // namespace

void BackStateButton::Back() { GameStates::GoBack(); }

void BackStateButton::BackKey() {
  // An open drop-down list (the theme picker's) lies over everything: Back folds it.
  for (engine::ui::Dropdown* list : engine::Runtime::Get().FindObjectsOfType<engine::ui::Dropdown>()) {
    if (list->IsExpanded()) {
      list->Hide();
      return;
    }
  }
  UI_Manager* ui = UI_Manager::Instance();
  // The widget on top goes first, the loading overlay included, and only that one: the
  // formation picker closes back onto the bot menu it was opened from. A widget listed
  // open but no longer shown (hidden by its own code) is only forgotten: Back must not
  // be spent on something the player cannot see.
  if (ui) {
    const std::vector<Widget_ID> open = ui->OpenOrder();
    std::vector<Widget_ID> stale;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (std::find(std::begin(kShowWidgets), std::end(kShowWidgets), *it) != std::end(kShowWidgets)) continue;
      ManagedWidget* widget = ui->GetWidget(*it);
      if (!widget || !engine::ui::IsShown(widget->AsComponent().Owner())) {
        stale.push_back(*it);
        continue;
      }
      dflog::Info("back closes the widget " + NameOf(*it));
      if (*it == Widget_ID::LoadingOverlay) {
        if (auto* loading = ui->GetWidget<LoadingWidget>()) loading->ForceClose();
      } else {
        ui->RemoveWidget(*it, {});
        // A state whose screen is this widget is left with it, or the next Back would be
        // spent stepping out of a state that shows nothing.
        for (const StateScreen& s : kWidgetStates)
          if (s.widget == *it && GameStates::currentState == s.state) Back();
      }
      return;
    }
    for (Widget_ID id : stale) ui->RemoveWidget(id, {});
  }
  // The theme packs panel opens over the menu on its own, not as a managed widget.
  for (AddressableWithBundles* packs : engine::Runtime::Get().FindObjectsOfType<AddressableWithBundles>()) {
    if (packs->IsShown()) {
      packs->CLosePanel();
      return;
    }
  }
  // A page with steps of its own (the registration form) steps back within itself first.
  if (ui && ui->OpenPage != Page_ID::None)
    if (ManagedPage* page = ui->GetPage(ui->OpenPage); page && engine::ui::IsShown(page->AsComponent().Owner()) && page->StepBack())
      return;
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
                    ConfirmationWidget::ConfirmInfo{Localize(kQuitTitle), Localize(kQuitQuestion), [] { engine::Runtime::Get().Quit(); }, {}});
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
