#pragma once
// The one long-lived owner of the chat service connection and of the global chat
// room: it connects as the logged-in player (the session token names the player;
// the service and the relay verify it), services both each frame outside the
// log-in and matchmaking states, reconnects with a growing pause, and hands every
// callback and private record to the scene's chat handler. The global room is left
// when a match is found or a league's or tournament's room lists the player, and
// joined again after a cancelled match and once a scene other than the match's loads.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/chat/global_chat_room_manager.h"
#include "client/chat/rtc_chat_room.h"
#include "client/services/singleton.h"
#include "platform/chat/chat_client.h"
#include "platform/engine/ref.h"

class VKR_MainChat;

class ChatInstance : public Singleton<ChatInstance>, public chat::ChatListener {
 public:
  static constexpr std::string_view kObjectName = "ChatInstance";
  // Pauses between connection attempts: doubled from the first up to the last.
  static constexpr double kFirstRetrySeconds = 1, kLastRetrySeconds = 30;
  static constexpr std::string_view kMatchScene = "InGame";
  // Pauses before the block list is sent again after the service held a change back.
  static constexpr double kFirstBlockRetrySeconds = 2, kLastBlockRetrySeconds = 30;

  engine::Ref<VKR_MainChat> chatHandler;

  chat::ChatClient* Client() { return m_ChatClient.get(); }
  // The global chat room: who is online and the private records; none while not serviced.
  RtcChatRoom* GlobalRoom() { return globalRoom_.get(); }
  const RtcChatRoom* GlobalRoom() const { return globalRoom_.get(); }
  // What the global room's manager asks: in the room (from now on, when it is not made
  // yet), or out of it.
  void JoinGlobalRoom();
  void LeaveGlobalRoom();
  void Initialize();
  void SetChatHandler(VKR_MainChat* handler);
  void UnSubscribeAll();
  // The subscribers of a channel without the local player.
  std::vector<std::string> GetOnlinePlayers(const std::string& channel) const;
  // The player blocked or let through `player` (kept on the phone already): the service
  // is told now, and again later when it holds the change back for its rate.
  void BlockChanged(const std::string& player, bool blocked);
  bool IsDisconnected() const { return m_ChatClient && m_ChatClient->State() == chat::ChatState::Disconnected; }
  void DisableChat();
  void CleanInstance();

  // Tests connect clients of their own transport and settings; empty: the game's.
  static void SetSettingsSource(std::function<std::optional<chat::ConnectSettings>()> source);
  // The same for the chat rooms' networks; empty: the game's relay.
  static void SetRoomNetworkSource(std::function<std::unique_ptr<rtc::NetworkFactory>()> source);
  // The same for the chat service connection's pipe (taken when the chat is made); empty: WebSocket.
  static void SetTransportSource(std::function<std::unique_ptr<rooms::Transport>()> source);
  // Seconds of serviced frames before the next connection attempt, while disconnected.
  double NextAttemptIn() const { return retryWait_; }

  // chat::ChatListener
  void OnConnected() override;
  void OnDisconnected() override;
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) override;
  void OnRequestFailed(uint8_t request, int16_t code, const std::string& message) override;
  void OnPrivateRefused(const std::string& target, const std::string& message, int16_t code, const std::string& why) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  bool Serviced() const;
  void StartConnect();
  void KeepGlobalRoom(double dt);
  void ResendBlocks(double dt);
  bool GlobalRoomWanted() const { return globalManager_ && globalManager_->autoConnect; }

  std::unique_ptr<chat::ChatClient> m_ChatClient;
  std::unique_ptr<RtcChatRoom> globalRoom_;
  engine::Ref<GlobalChatRoomManager> globalManager_;
  engine::ListenerId sceneListener_ = 0;
  bool _clean = false;
  bool applyChannels_ = false;
  double applyWait_ = 0;
  double retryWait_ = 0, retryPause_ = kFirstRetrySeconds;
  // The players whose block changed since the connection was made, and a resend waiting.
  std::set<std::string> blockChanged_;
  bool resendBlocks_ = false;
  double blockWait_ = 0, blockPause_ = kFirstBlockRetrySeconds;
};
