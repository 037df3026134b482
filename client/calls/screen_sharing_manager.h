#pragma once
// Shares the game's own screen through the match's call while the player has sharing
// on and the call is in its conference: every half second the frame the game drew,
// scaled to fit 320x320, goes to every peer as a screen-share frame.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class MainChatApp;

class ScreenSharingManager : public engine::Component {
 public:
  static constexpr double kIntervalSeconds = 0.5;
  static constexpr int kMaxSide = 320;
  static constexpr int kQuality = 60;

  engine::Ref<MainChatApp> _chatApp;  // the match's call when not given

  void Encode(std::span<const uint8_t> bytes);
  size_t FramesSent() const { return sent_; }

 protected:
  void Update() override;

 private:
  MainChatApp* App() const;

  double since_ = kIntervalSeconds;
  size_t sent_ = 0;
};
