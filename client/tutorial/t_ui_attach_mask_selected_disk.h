#pragma once
// A mask over the disc the player has selected in the match: attached as the disc is
// primed (placed on the disc, facing the other way for the second player's discs), it
// follows the disc while asked to and hides at the launch. The match draws its discs
// itself, so the disc's place comes from the verified frame through the match camera.

#include <functional>
#include <optional>

#include "client/match_play/selected_disk_event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/ui_types.h"

class T_UIAttachMaskSelectedDisk : public SelectedDiskEvent {
 public:
  bool alwaysUpdate = false;
  engine::Ref<engine::GameObject> _myRect;
  // Where disc `discIndex` of `player` is on the canvas, if the match is on (tests set it).
  std::function<std::optional<engine::ui::Vec2>(int player, int discIndex)> discPoint;

  void SetTarget(bool active, int player, int discIndex, engine::GameObject* newTarget) override;
  bool Selected() const { return selected_; }
  void Attach();
  virtual void SetPosition();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowPictures(bool on);
  bool selected_ = false;
};
