#pragma once
// The chat service client. Requests return whether they were sent; outcomes and
// traffic arrive through the listener, and every callback fires only from
// Service(), called once per frame on the main loop. The client never says who
// it is: the service takes the player from the session token and stamps every
// message with the sender it verified.

#include <cstdint>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat_protocol/chat_messages.h"
#include "platform/rooms/transport.h"

namespace chat {

enum class ChatState { Disconnected, Connecting, Authenticating, ConnectedToFrontEnd, Disconnecting };

enum class DisconnectCause { None, ClientDisconnect, ServerRefused, InvalidAuthentication, ConnectionLost, Malformed };

// A subscribed channel as the client holds it: who writes there and what was said.
struct ChatChannel {
  std::string Name;
  bool IsPrivate = false;
  std::vector<std::string> Subscribers;  // when the service publishes them
  std::vector<std::string> Senders;
  std::vector<std::string> Messages;
  int32_t LastMessageId = 0;
  size_t MessageLimit = 100;  // the newest kept; 0 for a private channel keeps none
  void Add(const std::string& sender, const std::string& message, size_t limit);
};

class ChatListener {
 public:
  virtual ~ChatListener() = default;
  virtual void OnConnected() {}
  virtual void OnDisconnected() {}
  virtual void OnChatStateChange(ChatState) {}
  virtual void OnGetMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                             const std::vector<std::string>& /*messages*/) {}
  // `sender` is the author (as the service verified); `channelName` the conversation
  // (the other player: the target for one's own echo).
  virtual void OnPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                const std::string& /*channelName*/) {}
  virtual void OnStatusUpdate(const std::string& /*user*/, int32_t /*status*/, bool /*gotMessage*/,
                              const std::string& /*message*/) {}
  virtual void OnSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
  virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
  virtual void OnUserSubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
  virtual void OnUserUnsubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
  // A request the service refused (a limit, a player not online), with its reason.
  virtual void OnRequestFailed(uint8_t /*request*/, int16_t /*code*/, const std::string& /*message*/) {}
  // Of those, a private message: its addressee and text (empty when not known), just
  // before OnRequestFailed.
  virtual void OnPrivateRefused(const std::string& /*target*/, const std::string& /*message*/, int16_t /*code*/,
                                const std::string& /*why*/) {}
};

struct ConnectSettings {
  rooms::Endpoint Server{"127.0.0.1", 0, "/chat", false, ""};
  std::string AppId, AppVersion = "1.0";
  std::string Token;  // the game backend's session token
  int32_t Status = proto::kOnline;
};

class ChatClient {
 public:
  // Without a factory the client speaks WebSocket; tests give their own.
  explicit ChatClient(ChatListener& listener, std::function<std::unique_ptr<rooms::Transport>()> transports = {});
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // Private channels keep this many messages (0: none, as the game asks).
  size_t PrivateChatHistoryLength = 0;
  std::string ChatRegion = "eu";

  // False when already connected or without a token.
  bool Connect(const ConnectSettings& settings);
  void Service();
  void Disconnect(DisconnectCause cause = DisconnectCause::ClientDisconnect);

  ChatState State() const { return state_; }
  DisconnectCause DisconnectedCause() const { return cause_; }
  bool CanChat() const { return state_ == ChatState::ConnectedToFrontEnd; }
  // The player the service verified (empty before the welcome).
  const std::string& UserId() const { return userId_; }
  int64_t PlayerId() const { return playerId_; }
  // The service's clock in milliseconds (its welcome's, advanced by the local steady clock);
  // 0 before the welcome.
  int64_t ServerTimeMs() const;

  // `history`: how many kept messages to get (-1 all, 0 none); `lastMessageId`: only later ones.
  bool Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId = 0, int32_t history = -1,
                 bool publishSubscribers = true);
  bool Unsubscribe(const std::vector<std::string>& channels);
  bool PublishMessage(const std::string& channel, const std::string& message);
  bool SendPrivateMessage(const std::string& target, const std::string& message);
  bool SetOnlineStatus(int32_t status, const std::string& message = "");
  // Whose status changes to hear of (a friends list).
  bool AddFriends(const std::vector<std::string>& names);
  // Has the service keep these players' messages from this account, or let them
  // through again; the service, not this client, holds them back.
  bool BlockUsers(const std::vector<std::string>& names, bool blocked);

  const std::map<std::string, ChatChannel>& PublicChannels() const { return public_; }
  const std::map<std::string, ChatChannel>& PrivateChannels() const { return private_; }
  const ChatChannel* TryGetChannel(const std::string& name) const;

 private:
  bool SendMessage(const proto::Message& m);
  void Take(const rooms::TransportEvent& e);
  void Handle(const proto::Message& m);
  void Enter(ChatState s);
  void Lose(DisconnectCause cause);

  ChatListener& listener_;
  std::function<std::unique_ptr<rooms::Transport>()> transports_;
  std::unique_ptr<rooms::Transport> transport_;
  ChatState state_ = ChatState::Disconnected;
  DisconnectCause cause_ = DisconnectCause::None;
  ConnectSettings settings_;
  std::string userId_;
  int64_t playerId_ = 0;
  int64_t serverTimeAtWelcome_ = 0, steadyAtWelcome_ = 0;
  std::map<std::string, ChatChannel> public_, private_;
  // Private messages sent and neither echoed nor refused yet, oldest first: the service
  // answers each in turn, so a refusal is the oldest's.
  std::deque<std::pair<std::string, std::string>> unanswered_;
};

}  // namespace chat
