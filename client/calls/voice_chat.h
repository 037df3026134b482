#pragma once
// When the call of a scene is joined and left, under which address and with which
// media. The address of a match's call is the name of its realtime room, so both
// players and the spectators of one match meet in one conference; in a league or
// tournament scene outside a realtime room it is the scene's label together with
// the last match the game backend made (never the label alone, which every match of
// that brand shares), which the relay opens to that match's two players alone. A
// player's role decides whether the call is joined and whether video views are
// made; microphone and camera stay off until the player switches them on.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

class VoiceChat : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button_voiceWidget;
  std::string roomName;

  void ConnectPV();
  void Connectnow();
  void DisconnectPV();
  // The address a join listens on: the realtime room when in one, else `room`.
  static std::string Address(const std::string& room, const std::optional<std::string>& realtimeRoom);
  // The address in a league or tournament scene outside a realtime room (empty: no match to call in).
  static std::string SceneRoom(const std::string& label, const std::string& matchId);
  static std::string CurrentSceneRoom();

 protected:
  void Awake() override;
  void Start() override;
};

class VoiceChatInGame : public VoiceChat {
 public:
  // What a role tag makes of the match's call.
  struct RoleEffect {
    std::string tag;  // the tag kept ("player" for one that is no role)
    bool setsMedia = false, video = false, audio = false;
    bool joins = false;
    std::optional<bool> voiceButtonShown;  // none: left as it is
  };
  static RoleEffect ForTag(const std::optional<std::string>& tag);
  static constexpr double kJoinDelaySeconds = 2;

  void SetupInterface();
  void Join() { ConnectPV(); }

 protected:
  void Start() override;

 private:
  engine::Routine WaitForMatchScene();
  engine::Routine JoinLater();
};

// The two microphone toggles of the match screen; the first player's also tells
// the room (property "AS") whether that player speaks.
class VoiceSettingsToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> micP1, micP2;
  engine::Ref<engine::GameObject> voiceSetting;  // carries the VoiceChat
  engine::Ref<engine::ui::Text> p1, p2;           // the microphone faces: "on" / "off"

  void HandleP1Toggle(bool on);
  void HandleP2Toggle(bool on);
  void OnMatchEnd();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  VoiceChat* Voice() const;
};
