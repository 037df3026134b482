#pragma once
// The signal icon of a player during an online match: the local icon measures the
// room client's round trip every CountdownTime seconds, shows it and hands it to the
// simulation (CommandOpponentPing), which tells every peer; the remote icon shows
// what the simulation reports for the other player.

#include <cstdint>

#include "client/services/timer.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class WifiSignalView : public engine::Component {
 public:
  bool isRemotePlayer = false;
  float CountdownTime = 2;
  engine::Ref<engine::ui::Image> wifiImage;  // on its own object when not set
  engine::Ref<engine::ui::Text> pingText;
  Timer timer;

  void Show(int32_t pingMs);
  // The local icon's measurement: the room client's round trip, when a game runs.
  void Measure();

 protected:
  void Start() override;
  void SetShown(bool on);
  void Update() override;
  void OnDestroy() override;
};
