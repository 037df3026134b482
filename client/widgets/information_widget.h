#pragma once
// The information pop-up: a title, a text and an OK button with an optional action.

#include <functional>
#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class InformationWidget : public Widget {
 public:
  struct Info {
    std::string title;
    std::string content;
    std::function<void()> onClickOk;
    std::string okLable = "Ok";
    std::string activeInfo;  // a tag callers can read back while it is open
  };

  engine::Ref<engine::ui::Text> _title;
  engine::Ref<engine::ui::Text> _content;
  engine::Ref<engine::ui::Text> _okLabel;
  engine::Ref<engine::ui::Button> _okButton;

  std::string GetActiveInfo() const { return info_ ? info_->activeInfo : std::string(); }

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void Ok();
  std::optional<Info> info_;
};
