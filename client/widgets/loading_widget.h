#pragma once
// The loading overlay. One overlay serves overlapping requests: a request tagged
// with an id stays listed until it is removed with that tag, and the overlay stays
// up, with the oldest pending request's message, while any is listed. Its spinner
// turns while it is up, and it never blocks for ever: after _timeoutSeconds it closes
// and offers the request's retry, or the no-internet pop-up when there is none.

#include <functional>
#include <string>
#include <vector>

#include "client/services/loading_request.h"
#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

class LoadingWidget : public Widget {
 public:
  using LoadingType = LoadingRequest::LoadingType;
  using LoadingData = LoadingRequest;

  engine::Ref<engine::ui::Text> _messageText;
  engine::Ref<engine::ui::RectTransform> _spinner;
  double _timeoutSeconds = 20;  // of real time: a paused game still lets the overlay go
  double _spinDegreesPerSecond = 360;
  std::vector<LoadingData> _refList;

  // Closes the overlay whatever is pending, and tells the manager it is closed.
  void ForceClose();
  bool CanRemove() const override;
  void UpdateStateData(const LoadingData* record);
  void ChangeLoadingMessage(std::string_view key);
  std::string Message() const;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;
  void OnWidgetExistAlready(const StateData& state) override;
  void Update() override;

 private:
  void Show(const LoadingData& record);
  void TimeOut();

  double shownFor_ = 0;
};
