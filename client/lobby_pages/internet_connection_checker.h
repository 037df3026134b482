#pragma once
// The reachability probe: every 5 seconds it asks the game server for the wallet
// balance and tells its listeners whether an answer came; and the reconnect button
// that the probe unlocks.

#include "client/services/timer.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class InternetConnectionChecker : public engine::Component {
 public:
  static constexpr float kProbeSeconds = 5;
  Timer timer;
  engine::Event<bool> OnInternetStatusChanged;
  bool isDebug = false;  // every probe reports unreachable without asking

  void Probe();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool stopped_ = false;  // a disabled probe does not come back
};

class ReconnectView : public engine::Component {
 public:
  static constexpr const char* kLabel = "Ui.TryToReconnect";
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<InternetConnectionChecker> _checker;

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::ListenerId listener_ = 0;
};
