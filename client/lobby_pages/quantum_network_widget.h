#pragma once
// The slow-network warning over a running online match. It opens itself while the
// local round trip stays above _maxPing in a started match and closes again when the
// connection recovers; a warning it did not open it never closes.

#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class QuantumNetworkWidget : public Widget {
 public:
  static constexpr const char* kMessage = "Widget.SlowNetwork.Message";

  int _maxPing = 20;
  engine::Ref<engine::ui::Text> _text;
  bool _opened = false;

  // One view update: judges the predicted frame and opens or closes the warning.
  void HandleUpdateView();
  void CloseSelf();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool MayOpen() const;
};
