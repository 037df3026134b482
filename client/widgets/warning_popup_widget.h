#pragma once
// A warning pop-up with its laid-out text; Close removes it.

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class WarningPopupWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> _closeButton;

 protected:
  void OnStart() override;
};
