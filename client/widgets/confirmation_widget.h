/*
 * Holds one pending question at a time, from the opening of the pop-up until a button consumes it.
 */
#pragma once
// The confirmation pop-up: a title, a question, Yes and No, each with an optional action.

#include <functional>
#include <optional>
#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class ConfirmationWidget : public Widget {
 public:
  // Opening data must have exactly this type to be recognised. An action left empty makes its
  // button just close the pop-up.
  struct ConfirmInfo {
    std::string title;
    std::string content;
    std::function<void()> onClickYes;
    std::function<void()> onClickNo;
  };

  engine::Ref<engine::ui::Text> _title;
  engine::Ref<engine::ui::Text> _content;
  engine::Ref<engine::ui::Button> _yesButton;
  engine::Ref<engine::ui::Button> _noButton;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void Answer(bool yes);
  // Empty when no question waits for an answer.
  std::optional<ConfirmInfo> info_;
};
