/*
 * Ties the type names that layouts use for the call screens to functions that build the matching
 * components. Each function adds one component to the object it is given. Where the type has them,
 * it copies plain settings out of the layout's JSON and hands the binder the component's reference
 * fields under their layout names. The functions capture nothing, so all they work from is the
 * object, the JSON and the binder passed in. Two of the types are added through AddWidget with an
 * id taken from the same JSON, the others through AddComponent.
 */
#include "client/calls/calls_ui_types.h"

#include "client/calls/call_app.h"
#include "client/calls/emoji_manager.h"
#include "client/calls/in_game_chat_setup.h"
#include "client/calls/main_chat_app.h"
#include "client/calls/quick_join_video_chat.h"
#include "client/calls/screen_sharing_manager.h"
#include "client/calls/video_call_button.h"
#include "client/chat/chat_widget.h"
#include "client/calls/voice_chat.h"
#include "client/calls/voice_widget.h"
#include "client/widgets/widget_components.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::RegisterComponentType;

// The quoted strings are the contract with the layout data: the first argument is the type name a
// layout gives, and the keys below are its property names. A C++ field can be renamed freely while
// its string stays the same. A changed string no longer matches layouts written with the old one.
void RegisterCallsUi() {
  RegisterComponentType("MainChatApp", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<MainChatApp>();
    // The second argument of value() is what the field gets when the layout leaves the key out. A
    // layout that says nothing here therefore gets a chat that is not in game, sets itself up at
    // start and has an empty default room.
    c->isInGame = p.value("isInGame", false);
    c->setupAtStart = p.value("setupAtStart", true);
    // The default is a std::string rather than a bare literal, so the value is read as a
    // std::string too.
    c->defaultRoom = p.value("defaultRoom", std::string());
    c->useFullScreen = p.value("useFullScreen", false);
    // The fallback is the value the new component already holds, so the default line count lives
    // in the class alone and is not repeated here.
    c->linesShown = p.value("linesShown", c->linesShown);
    // From here on the fields are references to other objects or components. They go through the
    // binder, which gets the JSON, the key and the field itself, since a reference cannot be
    // copied out of the JSON like a number or a flag.
    b.Bind(p, "uOutput", c->uOutput);
    b.Bind(p, "uState", c->uState);
    b.Bind(p, "uMessageField", c->uMessageField);
    b.Bind(p, "uJoin", c->uJoin);
    b.Bind(p, "uSend", c->uSend);
    b.Bind(p, "uShutdown", c->uShutdown);
    b.Bind(p, "uSetupPanel", c->uSetupPanel);
    b.Bind(p, "parentLeft", c->parentLeft);
    b.Bind(p, "parentRight", c->parentRight);
    b.Bind(p, "parentLocal", c->parentLocal);
    b.Bind(p, "parentRemote", c->parentRemote);
    b.Bind(p, "localVideoState", c->localVideoState);
    b.Bind(p, "remoteVideoState", c->remoteVideoState);
    b.Bind(p, "uLocalVideoImage", c->uLocalVideoImage);
    b.Bind(p, "uRemoteVideoImage", c->uRemoteVideoImage);
    b.Bind(p, "uScreenShareView", c->uScreenShareView);
    b.Bind(p, "uScreenSharePicture", c->uScreenSharePicture);
  });
  RegisterComponentType("ScreenSharingManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<ScreenSharingManager>();
    // The manager's one link is to the chat app, which is a component of its own and is named by
    // the layout.
    b.Bind(p, "_chatApp", c->_chatApp);
  });
  RegisterComponentType("InGameChatSetup", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<InGameChatSetup>();
    // The key and the flag belong together: with _useNotifyKey true the notice text is looked up
    // through Localize, with false the _notifyKey string is shown as it stands. A layout that
    // gives literal text must therefore set the flag to false.
    c->_notifyKey = p.value("_notifyKey", std::string());
    c->_useNotifyKey = p.value("_useNotifyKey", true);
    b.Bind(p, "_panel", c->_panel);
    b.Bind(p, "_emojiManager", c->_emojiManager);
    b.Bind(p, "_chatInputField", c->_chatInputField);
    b.Bind(p, "_sendButton", c->_sendButton);
    // Most parts of the panel come in pairs, one for each side of the match. The panel picks
    // between them at run time by player name, so a layout has to bind player 1's parts to the
    // player1 keys and player 2's to the player2 keys, whoever holds the phone.
    b.Bind(p, "_player1ChatItemPrefab", c->_player1ChatItemPrefab);
    b.Bind(p, "_player2ChatItemPrefab", c->_player2ChatItemPrefab);
    b.Bind(p, "_player1ChatContainer", c->_player1ChatContainer);
    b.Bind(p, "_player2ChatContainer", c->_player2ChatContainer);
    b.Bind(p, "_player1CameraButton", c->_player1CameraButton);
    b.Bind(p, "_player2CameraButton", c->_player2CameraButton);
    b.Bind(p, "_player1MicButton", c->_player1MicButton);
    b.Bind(p, "_player2MicButton", c->_player2MicButton);
    b.Bind(p, "_player1ScreenShareUtilContainer", c->_player1ScreenShareUtilContainer);
    b.Bind(p, "_player2ScreenShareUtilContainer", c->_player2ScreenShareUtilContainer);
    b.Bind(p, "_screenShareImage", c->_screenShareImage);
    b.Bind(p, "_player1ScreenShareContainer", c->_player1ScreenShareContainer);
    b.Bind(p, "_player2ScreenShareContainer", c->_player2ScreenShareContainer);
    b.Bind(p, "_shareButton", c->_shareButton);
    b.Bind(p, "_notifyObject", c->_notifyObject);
    b.Bind(p, "_notifyContainer", c->_notifyContainer);
    b.Bind(p, "_player1VideoPointerContainer", c->_player1VideoPointerContainer);
    b.Bind(p, "_player2VideoPointerContainer", c->_player2VideoPointerContainer);
    b.Bind(p, "_pointerTransform", c->_pointerTransform);
  });
  RegisterComponentType("EmojiManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<EmojiManager>();
    b.Bind(p, "_container", c->_container);
    // Both templates are models for copying: EmojiManager hides them when it starts and turns on
    // only the copies it makes.
    b.Bind(p, "_buttonTemplate", c->_buttonTemplate);
    b.Bind(p, "_shownTemplate", c->_shownTemplate);
    b.Bind(p, "_player1EmojiContainer", c->_player1EmojiContainer);
    b.Bind(p, "_player2EmojiContainer", c->_player2EmojiContainer);
  });
  RegisterComponentType("InGameMicUi", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<InGameMicUi>();
    b.Bind(p, "_micOff", c->_micOff);
    b.Bind(p, "_micOn", c->_micOn);
  });
  RegisterComponentType("VoiceWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // A widget is added with the id that WidgetIdOf reads from the layout's JSON, which a plain
    // component does not need.
    auto* w = AddWidget<VoiceWidget>(o, WidgetIdOf(p));
    b.Bind(p, "button_ok", w->button_ok);
    b.Bind(p, "button_onAll", w->button_onAll);
    b.Bind(p, "button_offAll", w->button_offAll);
    b.Bind(p, "_voiceChat", w->_voiceChat);
  });
  RegisterComponentType("VoiceChatInGame", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<VoiceChatInGame>();
    c->roomName = p.value("roomName", std::string());
    b.Bind(p, "button_voiceWidget", c->button_voiceWidget);
  });
  // The layout name and the class differ here: VoiceChatTournament builds a VoiceChat, while
  // VoiceChatInGame above has a class of its own name. Search for the string, not the class, to
  // find the layouts that use it.
  RegisterComponentType("VoiceChatTournament", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<VoiceChat>();
    c->roomName = p.value("roomName", std::string());
    b.Bind(p, "button_voiceWidget", c->button_voiceWidget);
  });
  RegisterComponentType("VoiceSettingsToggle", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<VoiceSettingsToggle>();
    b.Bind(p, "micP1", c->micP1);
    b.Bind(p, "micP2", c->micP2);
    b.Bind(p, "voiceSetting", c->voiceSetting);
    b.Bind(p, "p1", c->p1);
    b.Bind(p, "p2", c->p2);
  });
  RegisterComponentType("VideoCallButton", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // The component is added inside the argument list, as its chat reference is the only thing to
    // set. The reference is a field of the new component, so it outlives this statement.
    b.Bind(p, "chat", o.AddComponent<VideoCallButton>()->chat);
  });
  // Nothing is configurable here, so the JSON and the binder are left unnamed.
  RegisterComponentType("CallApp", [](engine::GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<CallApp>(); });
  RegisterComponentType("QuickJoinVideoChat", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = AddWidget<QuickJoinVideoChat>(o, WidgetIdOf(p));
    w->uLoadSettings = p.value("uLoadSettings", true);
    // The references are grouped by type because one list can hold only one kind of pointer. Each
    // row pairs a layout key with the address of the widget's own field, so *ref passes that field
    // and not a copy. To add a panel, add a row here; a field of another type goes into the list
    // of its type below.
    for (const auto& [key, ref] : std::initializer_list<std::pair<const char*, engine::Ref<engine::GameObject>*>>{
             {"uSetupPanel", &w->uSetupPanel}, {"uMainSetupPanel", &w->uMainSetupPanel}, {"uSettingsPanel", &w->uSettingsPanel},
             {"uInCallBase", &w->uInCallBase}, {"uVideoPanel", &w->uVideoPanel}, {"uChatPanel", &w->uChatPanel},
             {"uVideoOverlay", &w->uVideoOverlay}, {"uVideoBase", &w->uVideoBase}, {"uChatBase", &w->uChatBase},
             {"uFullscreenPanel", &w->uFullscreenPanel}, {"uVideoBaseFullscreen", &w->uVideoBaseFullscreen},
             {"uChatBaseFullscreen", &w->uChatBaseFullscreen}})
      b.Bind(p, key, *ref);
    for (const auto& [key, ref] : std::initializer_list<std::pair<const char*, engine::Ref<engine::ui::Button>*>>{
             {"uJoinButton", &w->uJoinButton}, {"uSendMessageButton", &w->uSendMessageButton}, {"uShutdownButton", &w->uShutdownButton},
             {"uSettingsButton", &w->uSettingsButton}, {"uSettingsBackButton", &w->uSettingsBackButton}, {"uResetButton", &w->uResetButton},
             {"uFullscreenButton", &w->uFullscreenButton}, {"uFullscreenExitButton", &w->uFullscreenExitButton},
             {"uOverlayButton", &w->uOverlayButton}, {"uCloseButton", &w->uCloseButton}})
      b.Bind(p, key, *ref);
    for (const auto& [key, ref] : std::initializer_list<std::pair<const char*, engine::Ref<engine::ui::Toggle>*>>{
             {"uAudioToggle", &w->uAudioToggle}, {"uVideoToggle", &w->uVideoToggle}, {"uRejoinToggle", &w->uRejoinToggle},
             {"uLocalVideoToggle", &w->uLocalVideoToggle}, {"uMuteToggle", &w->uMuteToggle}, {"uLoudspeakerToggle", &w->uLoudspeakerToggle}})
      b.Bind(p, key, *ref);
    // Fields whose type occurs only once or twice are bound directly, without a list.
    b.Bind(p, "uVideoDropdown", w->uVideoDropdown);
    b.Bind(p, "uFormatDropdown", w->uFormatDropdown);
    for (const auto& [key, ref] : std::initializer_list<std::pair<const char*, engine::Ref<engine::ui::InputField>*>>{
             {"uIdealWidth", &w->uIdealWidth}, {"uIdealHeight", &w->uIdealHeight}, {"uIdealFps", &w->uIdealFps},
             {"uMessageInputField", &w->uMessageInputField}})
      b.Bind(p, key, *ref);
    for (const auto& [key, ref] : std::initializer_list<std::pair<const char*, engine::Ref<engine::ui::Text>*>>{
             {"uMessageOutput", &w->uMessageOutput}, {"uOverlayInfo", &w->uOverlayInfo}, {"uPeerName", &w->uPeerName},
             {"uLocalVideoState", &w->uLocalVideoState}, {"uRemoteVideoState", &w->uRemoteVideoState}})
      b.Bind(p, key, *ref);
    b.Bind(p, "uVolumeSlider", w->uVolumeSlider);
    b.Bind(p, "uLocalVideoImage", w->uLocalVideoImage);
    b.Bind(p, "uRemoteVideoImage", w->uRemoteVideoImage);
  });
}
