#include "client/phone_services/notification_widget.h"

void NotificationWidget::OnToggle(bool on, const StateData& state) {
  VKR_MainChat::ChatType type = VKR_MainChat::ChatType::None;
  if (const auto* given = std::any_cast<VKR_MainChat::ChatType>(&state)) type = *given;
  for (const auto& ref : chatComponents)
    if (ChatComponent* component = ref.Get()) component->Show(on && component->chatType == type);
}
