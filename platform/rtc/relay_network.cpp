/*
 * Carries a data network's requests and messages over one transport to the signalling relay. The
 * constructor opens the line, but the exchange advances through Update(): the opened line sends
 * Hello, the Welcome lets waiting requests go in the order asked, and later messages become queued
 * events for Dequeue(). open_ holds the connections the relay has announced and not yet ended, and
 * data both ways is checked against it. Losing the line is final here, with no reconnecting.
 */
#include <deque>
#include <set>

#include "platform/log/log.h"
#include "platform/rooms/websocket_transport.h"
#include "platform/rtc/network.h"
#include "platform/rtc_protocol/signal_messages.h"

namespace rtc {

namespace {

namespace proto = rtc::proto;

// A basic network over one connection to the signalling relay. What is asked
// before the relay's welcome waits for it.
class RelayNetwork : public Network {
 public:
  RelayNetwork(NetworkSettings settings, std::unique_ptr<rooms::Transport> transport)
      : settings_(std::move(settings)), transport_(std::move(transport)) {
    // Used at once, so the caller must pass a transport, not null.
    transport_->Open(settings_.Signalling);
  }
  ~RelayNetwork() override { Dispose(); }

  void StartServer(const std::string& room) override { Request(proto::StartServer{room}); }
  void Connect(const std::string& room) override { Request(proto::ConnectTo{room}); }
  bool SendData(ConnectionId to, std::span<const uint8_t> bytes, bool reliable) override {
    // Data is not held back for the welcome as requests are: the caller gets false and may try
    // later. The bytes are copied into the message, so the caller may reuse its buffer on return.
    if (!welcomed_ || !open_.count(to) || bytes.size() > proto::kMaxBytes) return false;
    Put(proto::Send{to, reliable, {bytes.begin(), bytes.end()}});
    return true;
  }
  void Disconnect(ConnectionId connection) override {
    // The connection stays in open_ until the relay answers with Disconnected, so messages may
    // still come in for it meanwhile.
    if (open_.count(connection)) Request(proto::Disconnect{connection});
  }
  void StopServer() override { Request(proto::StopServer{}); }

  void Update() override {
    if (!transport_) return;
    std::vector<rooms::TransportEvent> events;
    transport_->Poll(events);
    for (rooms::TransportEvent& e : events) {
      // Fatal() drops the transport, and events polled after it are then ignored.
      if (!transport_) break;
      Take(e);
    }
  }
  bool Dequeue(NetworkEvent& out) override {
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
  }
  // Once welcomed, messages go to the transport as they are made, so there is no batch here to
  // push out.
  void Flush() override {}
  // Drops the line without a Disconnected for each open connection; events already queued can
  // still be taken. A repeated call does nothing more.
  void Dispose() override {
    if (transport_) transport_->Close();
    transport_.reset();
    open_.clear();
  }
  const std::string& LocalName() const override { return name_; }

 private:
  void Put(const proto::Message& m) {
    if (transport_) transport_->Send(proto::Encode(m));
  }
  void Request(proto::Message m) {
    // Hello goes by Put() instead, since the welcome it would wait for here is the answer to it.
    if (welcomed_) Put(m);
    else waiting_.push_back(std::move(m));
  }
  void Fatal(std::string why) {
    dflog::Warning("signalling: " + why);
    // From here SendData() returns false and Update() does nothing. The FatalError queued next
    // stands for all connections that were open.
    Dispose();
    events_.push_back({NetEventType::FatalError, 0, {}, std::move(why), {}, 0});
  }

  void Take(rooms::TransportEvent& e) {
    switch (e.Type) {
      case rooms::TransportEvent::Kind::Opened:
        return Put(proto::Hello{settings_.Token});
      case rooms::TransportEvent::Kind::Closed:
        return Fatal(e.Error.empty() ? "the relay closed the connection" : "the line to the relay was lost: " + e.Error);
      case rooms::TransportEvent::Kind::Message: {
        proto::Decoded d = proto::Decode(e.Bytes);
        // An undecodable message and one of a kind that clients send both end the network; d.Error
        // is read just when there is no value.
        if (!d.Value || proto::FromClient(*d.Value)) return Fatal("a message the relay would not send: " + (d.Value ? "a peer's message" : d.Error));
        return Handle(std::move(*d.Value));
      }
    }
  }

  void Handle(proto::Message m) {
    std::visit(
        [&](auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, proto::Welcome>) {
            name_ = x.Name;
            welcomed_ = true;
            for (const proto::Message& w : waiting_) Put(w);
            waiting_.clear();
          } else if constexpr (std::is_same_v<T, proto::Refused>) {
            Fatal("refused: " + x.Message);
          } else if constexpr (std::is_same_v<T, proto::ServerInitialized>) {
            // Connection is 0 in events about the room rather than one connection.
            events_.push_back({NetEventType::ServerInitialized, 0, {}, x.Room, {}, 0});
          } else if constexpr (std::is_same_v<T, proto::ServerInitFailed>) {
            events_.push_back({NetEventType::ServerInitFailed, 0, {}, x.Message, {}, 0});
          } else if constexpr (std::is_same_v<T, proto::ServerClosed>) {
            events_.push_back({NetEventType::ServerClosed, 0, {}, x.Room, {}, 0});
          } else if constexpr (std::is_same_v<T, proto::NewConnection>) {
            // From here SendData() accepts this id and its incoming messages are let through.
            open_.insert(x.Connection);
            events_.push_back({NetEventType::NewConnection, x.Connection, {}, {}, x.Name, x.PlayerId});
          } else if constexpr (std::is_same_v<T, proto::ConnectionFailed>) {
            // Forbidden is set for kNotAllowed alone, so the owner can tell a room it may not join
            // from other failures.
            events_.push_back({NetEventType::ConnectionFailed, 0, {}, x.Message, {}, 0, x.Code == proto::codes::kNotAllowed});
          } else if constexpr (std::is_same_v<T, proto::Disconnected>) {
            // erase() returns 0 for an id that is not open, so a repeated or unknown Disconnected
            // queues no event.
            if (open_.erase(x.Connection)) events_.push_back({NetEventType::Disconnected, x.Connection, {}, {}, {}, 0});
          } else if constexpr (std::is_same_v<T, proto::Received>) {
            // Drops messages for a connection not announced or already ended, so none follows its
            // Disconnected event.
            if (!open_.count(x.Connection)) return;
            events_.push_back({x.Reliable ? NetEventType::ReliableMessageReceived : NetEventType::UnreliableMessageReceived,
                               x.Connection, std::move(x.Bytes), {}, {}, 0});
          } else if constexpr (std::is_same_v<T, proto::Failed>) {
            dflog::Warning("signalling: request " + std::to_string(x.Request) + " refused: " + x.Message);
          }
        },
        m);
  }

  NetworkSettings settings_;
  std::unique_ptr<rooms::Transport> transport_;
  bool welcomed_ = false;
  std::string name_;
  std::vector<proto::Message> waiting_;
  std::set<ConnectionId> open_;
  std::deque<NetworkEvent> events_;
};

class RelayFactory : public NetworkFactory {
 public:
  explicit RelayFactory(std::function<std::unique_ptr<rooms::Transport>()> transports) : transports_(std::move(transports)) {
    if (!transports_) transports_ = [] { return std::make_unique<rooms::WebSocketTransport>(); };
  }
  std::unique_ptr<Network> CreateBasicNetwork(const NetworkSettings& settings) override {
    // The caller gets null without a session token and must check for it.
    if (settings.Token.empty()) return nullptr;
    return std::make_unique<RelayNetwork>(settings, transports_());
  }

 private:
  std::function<std::unique_ptr<rooms::Transport>()> transports_;
};

}  // namespace

std::unique_ptr<NetworkFactory> MakeRelayNetworkFactory(std::function<std::unique_ptr<rooms::Transport>()> transports) {
  return std::make_unique<RelayFactory>(std::move(transports));
}

}  // namespace rtc
