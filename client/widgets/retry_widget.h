#pragma once
// Offers to repeat a failed server request. Three presses retry the same address;
// the fourth gives up and returns to the main menu.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class RetryWidget : public Widget {
 public:
  struct FailedRequest {
    std::string address;
  };
  using State = std::pair<FailedRequest, std::function<void()>>;

  engine::Ref<engine::ui::Button> _retryButton;

  void OnRetry();
  int Counter() const { return counter_; }

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  std::optional<FailedRequest> last_;
  std::optional<FailedRequest> current_;
  std::function<void()> retry_;
  int counter_ = 0;
};
