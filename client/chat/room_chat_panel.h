#pragma once
// The chat of a league's or a tournament's room: a button that opens a small panel
// with the room's newest lines, who else is there and a one-line field. The room is
// the relay's own, named by the scene ("league-<game id>", "tournament-<id>"); the
// panel joins it once the scene knows the name and leaves it with the scene.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/chat/rtc_chat_room.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class RoomChatPanel : public engine::Component {
 public:
  static constexpr size_t kLinesShown = 8;

  engine::Ref<engine::ui::Button> open, close, send;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> log, state;
  engine::Ref<engine::ui::InputField> input;
  // The room's name now, empty while the scene has none; asked each frame.
  std::function<std::string()> roomName;

  const RtcChatRoom* Room() const { return room_.get(); }
  void Send();

  // Tests give a network of their own; empty: the game's relay.
  static void SetNetworkSource(std::function<std::unique_ptr<rtc::NetworkFactory>()> source);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Redraw();
  void Show(bool shown);
  // The line over the panel: no room, refused, on the way in, or how many others are there.
  std::string StateLine() const;

  std::unique_ptr<RtcChatRoom> room_;
  std::vector<std::string> lines_;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
};
