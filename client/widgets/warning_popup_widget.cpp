/*
 * Wires the close button, if one is bound, to a manager looked up at each click.
 */
#include "client/widgets/warning_popup_widget.h"

#include "client/services/ui_manager.h"

void WarningPopupWidget::OnStart() {
  if (auto* b = _closeButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::WarningPopup, {});
    });
}
