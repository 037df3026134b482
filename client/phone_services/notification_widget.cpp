/*
 * Opens the pop-up for push messages and chooses which chat components are visible. OnAwake
 * registers a listener that passes each push to ShowPush, which fills the notice and has the
 * widget manager add the widget. The reference to the live widget lets ShowsPushes answer callers
 * that hold no widget.
 */
#include "client/phone_services/notification_widget.h"

#include "client/phone_services/push_messaging_handler.h"
#include "client/phone_services/push_notice.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

namespace {

engine::Ref<NotificationWidget> gLive;

}  // namespace

bool NotificationWidget::ShowsPushes() {
  const NotificationWidget* widget = gLive.Get();
  return widget && widget->GetChatComponent<PushNotice>(ChatType::None) && UI_Manager::Instance();
}

void NotificationWidget::OnAwake() {
  engine::Ref<NotificationWidget> self(this);
  gLive = self;
  // Captures a reference instead of this: a raise already under way may still call the listener
  // after its removal, and then finds no widget.
  pushListener_ = PushMessagingHandler::AddReceiveListener([self](const std::string& title, const std::string& body) {
    if (NotificationWidget* widget = self.Get()) widget->ShowPush(title, body);
  });
}

void NotificationWidget::OnDestroy() {
  PushMessagingHandler::RemoveReceiveListener(pushListener_);
  if (gLive.Get() == this) gLive = nullptr;
}

void NotificationWidget::ShowPush(const std::string& title, const std::string& body) {
  auto* notice = GetChatComponent<PushNotice>(ChatType::None);
  UI_Manager* ui = UI_Manager::Instance();
  if (!notice || !ui) {
    dflog::Warning("a push message arrived with no notice to show it in");
    return;
  }
  // Filled before the widget is added, so it does not open with the previous message's text.
  notice->Set(title, body);
  ui->AddWidget(Widget_ID::Notification);
}

void NotificationWidget::OnToggle(bool on, const StateData& state) {
  ChatType type = ChatType::None;
  // The pointer form of any_cast gives null for an empty or differently typed state, so the type
  // stays None and nothing is thrown.
  if (const auto* given = std::any_cast<ChatType>(&state)) type = *given;
  for (const auto& ref : chatComponents)
    if (ChatComponent* component = ref.Get()) component->Show(on && component->chatType == type);
}
