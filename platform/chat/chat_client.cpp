/*
 * Runs one chat session over a transport: it connects, sends the token, then turns service
 * messages into stored channels and listener calls. Service polls the transport and passes each
 * event to Take, which decodes messages for Handle. Requests go out through SendMessage, which
 * works only between the welcome and the end of the session. Connect and Disconnect also call the
 * listener directly, by way of Enter and Lose, so its callbacks are not limited to Service.
 */
#include "platform/chat/chat_client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/log/log.h"
#include "platform/rooms/websocket_transport.h"

namespace chat {

namespace {

// Private messages kept until the service answers them.
constexpr size_t kMostUnanswered = 256;

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A welcome of 1000000 taken at steady time 5000 reads 1002500 at steady time 7500. Changes to the
// local wall clock have no effect.
int64_t ChatClient::ServerTimeMs() const {
  return serverTimeAtWelcome_ == 0 ? 0 : serverTimeAtWelcome_ + (SteadyMs() - steadyAtWelcome_);
}

// Senders and Messages run in parallel, entry i of one belonging to entry i of the other, so both
// are added to and trimmed together. With a limit of 2, adding a third message drops the first.
void ChatChannel::Add(const std::string& sender, const std::string& message, size_t limit) {
  if (limit == 0) return;
  Senders.push_back(sender);
  Messages.push_back(message);
  while (Messages.size() > limit) {
    Senders.erase(Senders.begin());
    Messages.erase(Messages.begin());
  }
}

ChatClient::ChatClient(ChatListener& listener, std::function<std::unique_ptr<rooms::Transport>()> transports)
    : listener_(listener), transports_(std::move(transports)) {
  if (!transports_) transports_ = [] { return std::make_unique<rooms::WebSocketTransport>(); };
}

// Closes without going through Lose, so the listener gets no callback during destruction.
ChatClient::~ChatClient() {
  if (transport_) transport_->Close();
}

bool ChatClient::Connect(const ConnectSettings& settings) {
  if (state_ != ChatState::Disconnected || settings.Token.empty()) return false;
  settings_ = settings;
  transport_ = transports_();
  // Cleared for the new session, because Take reports an earlier cause in preference to
  // ConnectionLost.
  cause_ = DisconnectCause::None;
  Enter(ChatState::Connecting);
  transport_->Open(settings_.Server);
  return true;
}

// The state is stored before the callback, so a listener that asks State() sees the new one.
// Entering the current state again is silent.
void ChatClient::Enter(ChatState s) {
  if (state_ == s) return;
  state_ = s;
  listener_.OnChatStateChange(s);
}

// The first check keeps one loss from being reported twice. Names, channels and unanswered
// messages are cleared before the callbacks, so pointers from TryGetChannel are dead by the time
// OnDisconnected runs. The transport is closed but kept until the next Connect replaces it.
void ChatClient::Lose(DisconnectCause cause) {
  if (state_ == ChatState::Disconnected) return;
  if (transport_) transport_->Close();
  cause_ = cause;
  userId_.clear();
  public_.clear();
  private_.clear();
  unanswered_.clear();
  Enter(ChatState::Disconnected);
  listener_.OnDisconnected();
}

void ChatClient::Disconnect(DisconnectCause cause) {
  if (state_ == ChatState::Disconnected) return;
  Enter(ChatState::Disconnecting);
  Lose(cause);
}

void ChatClient::Service() {
  if (!transport_) return;
  std::vector<rooms::TransportEvent> events;
  transport_->Poll(events);
  for (const rooms::TransportEvent& e : events) {
    // An event can end the session partway through the batch; the check keeps later ones from
    // being handled while disconnected.
    if (state_ == ChatState::Disconnected) break;
    Take(e);
  }
}

void ChatClient::Take(const rooms::TransportEvent& e) {
  switch (e.Type) {
    case rooms::TransportEvent::Kind::Opened:
      Enter(ChatState::Authenticating);
      // Goes straight to the transport, since SendMessage refuses everything until the welcome has
      // arrived.
      transport_->Send(proto::Encode(proto::Hello{settings_.Token, settings_.AppId, settings_.AppVersion, settings_.Status}));
      return;
    case rooms::TransportEvent::Kind::Closed:
      if (!e.Error.empty()) dflog::Warning("chat: connection closed: " + e.Error);
      // A Refused message sets cause_ before the connection closes. After a bad token this reports
      // InvalidAuthentication; a close with no such message reports ConnectionLost.
      return Lose(cause_ == DisconnectCause::None ? DisconnectCause::ConnectionLost : cause_);
    case rooms::TransportEvent::Kind::Message: {
      const proto::Decoded d = proto::Decode(e.Bytes);
      // Bytes that do not decode and messages that only a client sends both end the session as
      // Malformed.
      if (!d.Value || proto::FromClient(*d.Value)) {
        dflog::Warning("chat: a message the service would not send: " + (d.Value ? std::string("a client message") : d.Error));
        return Lose(DisconnectCause::Malformed);
      }
      return Handle(*d.Value);
    }
  }
}

void ChatClient::Handle(const proto::Message& m) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, proto::Welcome>) {
          userId_ = x.Name;
          playerId_ = x.PlayerId;
          serverTimeAtWelcome_ = x.ServerTimeMs;
          steadyAtWelcome_ = SteadyMs();
          // The state changes before OnConnected, so the listener can already subscribe or send
          // from that callback.
          Enter(ChatState::ConnectedToFrontEnd);
          listener_.OnConnected();
        } else if constexpr (std::is_same_v<T, proto::Refused>) {
          dflog::Warning("chat: refused: " + x.Message);
          // Only the cause is noted here; the session ends when the transport reports Closed.
          cause_ = x.Code == proto::codes::kBadToken ? DisconnectCause::InvalidAuthentication : DisconnectCause::ServerRefused;
        } else if constexpr (std::is_same_v<T, proto::Subscribed>) {
          if (x.Ok) {
            // Reuses the entry if the channel is already held, so its messages and LastMessageId
            // survive a repeated subscribe. A refused subscribe creates no entry.
            ChatChannel& ch = public_[x.Channel];
            ch.Name = x.Channel;
            ch.Subscribers = x.Subscribers;
          }
          listener_.OnSubscribed({x.Channel}, {x.Ok});
        } else if constexpr (std::is_same_v<T, proto::Unsubscribed>) {
          public_.erase(x.Channel);
          listener_.OnUnsubscribed({x.Channel});
        } else if constexpr (std::is_same_v<T, proto::Messages>) {
          const auto it = public_.find(x.Channel);
          if (it == public_.end()) return;
          std::vector<std::string> senders, texts;
          for (const proto::Entry& entry : x.Entries) {
            // With LastMessageId at 7, entries 6, 7 and 8 yield just 8. A lower id that follows a
            // higher one is skipped as well, so entries must come in rising order.
            if (entry.Id <= it->second.LastMessageId) continue;  // seen already
            it->second.LastMessageId = entry.Id;
            it->second.Add(entry.Sender, entry.Text, it->second.MessageLimit);
            senders.push_back(entry.Sender);
            texts.push_back(entry.Text);
          }
          if (!texts.empty()) listener_.OnGetMessages(x.Channel, senders, texts);
        } else if constexpr (std::is_same_v<T, proto::PrivateMessage>) {
          // The conversation is the other player's: the target of one's own echo.
          const std::string& other = x.Sender == userId_ ? x.Target : x.Sender;
          if (x.Sender == userId_) {
            // Removes the oldest entry with this target and text, so when the same text was sent
            // twice, one echo settles one of them.
            const auto sent = std::find(unanswered_.begin(), unanswered_.end(), std::pair{x.Target, x.Text});
            if (sent != unanswered_.end()) unanswered_.erase(sent);
          }
          ChatChannel& ch = private_[other];
          ch.Name = other;
          ch.IsPrivate = true;
          // With a history length of 0 the conversation is still listed in private_, but holds no
          // messages.
          ch.Add(x.Sender, x.Text, PrivateChatHistoryLength);
          listener_.OnPrivateMessage(x.Sender, x.Text, other);
        } else if constexpr (std::is_same_v<T, proto::StatusUpdate>) {
          listener_.OnStatusUpdate(x.User, x.Status, !x.Message.empty(), x.Message);
        } else if constexpr (std::is_same_v<T, proto::UserSubscribed>) {
          if (const auto it = public_.find(x.Channel); it != public_.end()) it->second.Subscribers.push_back(x.User);
          listener_.OnUserSubscribed(x.Channel, x.User);
        } else if constexpr (std::is_same_v<T, proto::UserUnsubscribed>) {
          if (const auto it = public_.find(x.Channel); it != public_.end()) {
            auto& s = it->second.Subscribers;
            if (const auto at = std::find(s.begin(), s.end(), x.User); at != s.end()) s.erase(at);
          }
          listener_.OnUserUnsubscribed(x.Channel, x.User);
        } else if constexpr (std::is_same_v<T, proto::Failed>) {
          dflog::Warning("chat: request " + std::to_string(x.Request) + " refused: " + x.Message);
          // Request carries the kind of request, not which one, so the refusal is matched to the
          // front of the queue. After sending m1, m2 and m3, an echo of m1 followed by a refusal
          // reports m2. If nothing is waiting, target and text are passed as empty strings.
          if (x.Request == proto::SendPrivate::kType) {
            std::pair<std::string, std::string> sent;
            if (!unanswered_.empty()) {
              sent = std::move(unanswered_.front());
              unanswered_.pop_front();
            }
            listener_.OnPrivateRefused(sent.first, sent.second, x.Code, x.Message);
          }
          listener_.OnRequestFailed(x.Request, x.Code, x.Message);
        }
      },
      m);
}

// True means the message was handed to the transport, not that the service accepted it.
bool ChatClient::SendMessage(const proto::Message& m) {
  if (state_ != ChatState::ConnectedToFrontEnd || !transport_) return false;
  transport_->Send(proto::Encode(m));
  return true;
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId, int32_t history,
                           bool publishSubscribers) {
  if (channels.empty()) return false;
  // Values below the range are raised to its edge: a history of -5 becomes -1 (all), a
  // lastMessageId of -3 becomes 0.
  return SendMessage(proto::Subscribe{channels, lastMessageId < 0 ? 0 : lastMessageId, history < -1 ? -1 : history, publishSubscribers});
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  return !channels.empty() && SendMessage(proto::Unsubscribe{channels});
}

bool ChatClient::PublishMessage(const std::string& channel, const std::string& message) {
  // A channel enters public_ when the service confirms it, so publishing right after Subscribe
  // returns false until that answer is handled.
  if (!public_.count(channel) || message.empty()) return false;
  return SendMessage(proto::Publish{channel, message});
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
  // Sent first and recorded afterwards, so a message that could not be sent leaves nothing to be
  // matched with a later refusal.
  if (target.empty() || message.empty() || !SendMessage(proto::SendPrivate{target, message})) return false;
  // Bounded: a service that never answers cannot grow it.
  if (unanswered_.size() >= kMostUnanswered) unanswered_.pop_front();
  unanswered_.emplace_back(target, message);
  return true;
}

bool ChatClient::SetOnlineStatus(int32_t status, const std::string& message) {
  return SendMessage(proto::SetStatus{status, message});
}

bool ChatClient::AddFriends(const std::vector<std::string>& names) {
  return !names.empty() && SendMessage(proto::WatchUsers{names});
}

bool ChatClient::BlockUsers(const std::vector<std::string>& names, bool blocked) {
  return !names.empty() && SendMessage(proto::BlockUsers{names, blocked});
}

// A public channel hides a private conversation of the same name. The pointer stays good while
// other channels come and go, but not past an unsubscribe from this one or the end of the session.
const ChatChannel* ChatClient::TryGetChannel(const std::string& name) const {
  if (const auto it = public_.find(name); it != public_.end()) return &it->second;
  if (const auto it = private_.find(name); it != private_.end()) return &it->second;
  return nullptr;
}

}  // namespace chat
