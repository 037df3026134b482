/*
 * Fills whichever of the two labels are linked; a click on Ok asks the UI manager, if there is
 * one, to remove the notification widget.
 */
#include "client/phone_services/push_notice.h"

#include "client/services/ui_manager.h"

void PushNotice::Set(const std::string& title, const std::string& body) {
  if (auto* t = _title.Get()) t->SetText(title);
  if (auto* t = _body.Get()) t->SetText(body);
}

void PushNotice::Awake() {
  if (auto* ok = _okButton.Get()) ok->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Notification, {});
    });
}
