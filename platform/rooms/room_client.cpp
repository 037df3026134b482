/*
 * Keeps one client's connection to the room server and a local copy of the room it is in, driven
 * by repeated calls to Service. Requests are checked, encoded and sent, and true only means
 * accepted; the outcome comes later through the callback targets. Service polls the transport,
 * Take turns its events into state changes, and Handle applies decoded messages to the cached
 * state before telling the targets. state_ decides which requests are allowed, and Lose tears a
 * connection down. Outcomes decided locally wait in localEvents_ until Service runs them.
 */
#include "platform/rooms/room_client.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <chrono>

#include "platform/log/log.h"
#include "platform/rooms/websocket_transport.h"

namespace rooms {

namespace {

// A steady clock never jumps when the wall clock is set, so the timeout, ping and round-trip
// differences stay meaningful.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Applies the protocol's limits before sending, since the receiving decoder refuses a whole
// message over one bad length. The limits are inclusive: a text of 4096 bytes passes and 4097 does
// not, and likewise 1024 properties or list entries pass and 1025 do not.
bool TooLarge(const Properties& props) {
  for (const auto& [k, v] : props) {
    if (k.size() > proto::kMaxText) return true;
    if (const auto* s = std::get_if<std::string>(&v); s && s->size() > proto::kMaxText) return true;
    if (const auto* t = std::get_if<std::vector<std::string>>(&v)) {
      if (t->size() > proto::kMaxList) return true;
      for (const std::string& x : *t)
        if (x.size() > proto::kMaxText) return true;
    }
  }
  return props.size() > proto::kMaxList;
}

}  // namespace

// The factory is kept, not just its result, because StartConnect asks it for a new transport on
// every attempt. An empty factory means WebSocket, an empty clock means SteadyMs; tests can pass
// their own.
RoomClient::RoomClient(std::function<std::unique_ptr<Transport>()> transports, Clock clock)
    : transports_(transports ? std::move(transports) : [] { return std::unique_ptr<Transport>(std::make_unique<WebSocketTransport>()); }),
      clock_(clock ? std::move(clock) : Clock(SteadyMs)) {}

// Closes the transport without going through Lose, so no target hears OnDisconnected from here.
RoomClient::~RoomClient() {
  if (transport_) transport_->Close();
}

// Targets are plain pointers that are not owned: a target must be removed before it is destroyed.
// Adding one twice has no effect, so it is still called once per event.
void RoomClient::AddCallbackTarget(RoomCallbacks* target) {
  if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}
void RoomClient::RemoveCallbackTarget(RoomCallbacks* target) { std::erase(targets_, target); }

template <class F>
void RoomClient::Each(F&& f) {
  // A callback may add or remove targets: go over a copy, skipping the removed. The copy
  // is on the stack for the usual few targets (this runs for every message).
  const boost::container::small_vector<RoomCallbacks*, 8> copy(targets_.begin(), targets_.end());
  // The search in the live list is what skips a target removed by an earlier callback of this
  // round. A target added during the round is first called in the next one.
  for (RoomCallbacks* t : copy)
    if (std::find(targets_.begin(), targets_.end(), t) != targets_.end()) f(*t);
}

// The tag is also stored in lastTag_, so one set outside a room is put on the local player when
// Joined arrives.
void RoomClient::SetLocalTag(std::optional<std::string> tag) {
  lastTag_ = tag;
  if (Player* p = LocalPlayer()) p->TagObject = std::move(tag);
}

std::optional<std::string> RoomClient::LocalTag() const {
  const Player* me = LocalPlayer();
  return me ? me->TagObject : lastTag_;
}

const Player* RoomClient::LocalPlayer() const { return room_ ? room_->Get(localActor_) : nullptr; }
Player* RoomClient::LocalPlayer() {
  if (!room_) return nullptr;
  const auto it = room_->Players.find(localActor_);
  return it == room_->Players.end() ? nullptr : &it->second;
}

// Advances the last server time by the local time passed since. The sum is done unsigned so it
// wraps instead of overflowing: a base of 2147483600 plus 100 ms gives -2147483596. Compare two
// timestamps by their wrapped difference, not by which is larger.
int32_t RoomClient::ServerTimestamp() const {
  return static_cast<int32_t>(static_cast<uint32_t>(serverBase_) + static_cast<uint32_t>(Now() - serverBaseLocal_));
}

// Works only from Disconnected and needs a user id. The settings are stored for the two reconnect
// methods; a refused call leaves the earlier ones in place.
bool RoomClient::Connect(const ConnectSettings& settings) {
  if (state_ != ClientState::Disconnected || settings.UserId.empty() || settings.UserId.size() > proto::kMaxText ||
      settings.Token.size() > proto::kMaxText)
    return false;
  settings_ = settings;
  haveSettings_ = true;
  StartConnect(false);
  return true;
}

void RoomClient::StartConnect(bool rejoin) {
  rejoinOnConnect_ = rejoin;
  transport_ = transports_();
  state_ = ClientState::Connecting;
  // The silence timeout counts from here, so it also ends an attempt that never opens.
  lastHeard_ = Now();
  // Events still held from an earlier connection must not be handled as if they came from the new
  // one.
  held_.clear();
  transport_->Open(settings_.Server);
}

bool RoomClient::ReconnectToMaster() {
  if (state_ != ClientState::Disconnected || !haveSettings_) return false;
  StartConnect(false);
  return true;
}

// Needs the name of the last room joined. Lose keeps it, but a Left message clears it, so a room
// that was properly left cannot be rejoined this way. The rejoin itself is sent when Welcome
// arrives.
bool RoomClient::ReconnectAndRejoin() {
  if (state_ != ClientState::Disconnected || !haveSettings_ || lastRoom_.empty()) return false;
  StartConnect(true);
  return true;
}

void RoomClient::Disconnect(DisconnectCause cause) {
  if (state_ == ClientState::Disconnected) return;
  Lose(cause);
}

// Resets everything tied to the connection, but keeps settings_ and lastRoom_ for a reconnect. The
// callbacks are queued, not called, so a Disconnect made outside Service is reported by the next
// Service call.
void RoomClient::Lose(DisconnectCause cause, bool notify) {
  if (transport_) transport_->Close();
  transport_.reset();
  held_.clear();
  // Read before room_ is reset below; the queued callback runs when the room is already gone.
  const bool wasInRoom = room_.has_value();
  // The tag lives on the local player, so it has to be saved before room_ and localActor_ are
  // cleared.
  if (const Player* p = LocalPlayer()) lastTag_ = p->TagObject;
  state_ = ClientState::Disconnected;
  lastCause_ = cause;
  inLobby_ = false;
  lobbyName_.clear();
  room_.reset();
  localActor_ = 0;
  roomList_.clear();
  if (!notify) return;
  localEvents_.push_back([this, cause, wasInRoom] {
    // OnLeftRoom comes first, and only when the client itself chose to disconnect. After a timeout
    // or a closed connection the targets get OnDisconnected alone, as the room may still be
    // rejoined.
    if (wasInRoom && cause == DisconnectCause::ClientLogic) Each([](RoomCallbacks& t) { t.OnLeftRoom(); });
    Each([cause](RoomCallbacks& t) { t.OnDisconnected(cause); });
  });
}

bool RoomClient::Send(const proto::Message& m) {
  // Hello is the one message allowed before the client is ready, because the server's answer to it
  // is what makes it ready. False means nothing was sent.
  if (!transport_ || (!IsConnectedAndReady() && !std::holds_alternative<proto::Hello>(m))) return false;
  transport_->Send(proto::Encode(m));
  return true;
}

// One pass: poll, run queued local outcomes, handle what arrived, run what that queued, then check
// the timeout, held checksums and ping. It has to be called regularly, as nothing else here
// receives messages or keeps the connection alive.
void RoomClient::Service() {
  if (faults_.DropNow) {
    faults_.DropNow = false;
    if (state_ != ClientState::Disconnected) Lose(DisconnectCause::Timeout);
  }
  // The list Poll fills is kept from call to call (taken out while in use, so a callback
  // that services the client again gets one of its own).
  std::vector<TransportEvent> events = std::move(polled_);
  // The moved-from list may have been left with any content, so it is emptied before Poll appends
  // to it.
  events.clear();
  if (transport_) transport_->Poll(events);
  const int64_t now = Now();
  // Local outcomes first (they were decided before anything now arriving).
  auto local = std::move(localEvents_);
  // The queue is taken out before it runs, because a callback may call Disconnect and push to
  // localEvents_ during the loop. Such an entry runs at the second drain further down.
  localEvents_.clear();
  for (auto& f : local) f();
  // Both conditions matter: after the delay is set back to 0, events still held must go out before
  // newer ones, so the queue is used until it is empty.
  if (faults_.DelayMs == 0 && held_.empty()) {
    // Nothing held back: what came is handled as it is, in order.
    for (TransportEvent& e : events) {
      // Any event can end the connection, and the rest of the batch then belongs to a connection
      // that is gone.
      if (state_ == ClientState::Disconnected) break;
      Take(e, now);
    }
  } else {
    for (TransportEvent& e : events) held_.push_back({now + faults_.DelayMs, std::move(e)});
    // Only the front run of due events is taken, which keeps arrival order when the delay shrinks.
    // With one event due at 1100 and a later one due at 1050, both wait until 1100.
    size_t due = 0;
    while (due < held_.size() && held_[due].Due <= now) ++due;
    // Due events are moved out first, since handling one may call Lose, which clears held_ and
    // would break a loop over it.
    std::vector<Held> ready(std::make_move_iterator(held_.begin()), std::make_move_iterator(held_.begin() + static_cast<std::ptrdiff_t>(due)));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(due));
    for (Held& h : ready) {
      if (state_ == ClientState::Disconnected) break;
      Take(h.Event, now);
    }
  }
  events.clear();
  // A nested Service call may have put its own list back already; the one with more room is kept
  // to save allocations.
  if (events.capacity() > polled_.capacity()) polled_ = std::move(events);
  // What Lose() queued while handling this frame's messages.
  local = std::move(localEvents_);
  localEvents_.clear();
  for (auto& f : local) f();
  if (state_ == ClientState::Disconnected) return;
  // now was read at the start of the pass, and anything handled since has set lastHeard_ to it, so
  // a pass that handled an event does not time out here.
  if (now - lastHeard_ >= settings_.TimeoutMs) {
    dflog::Warning("rooms: nothing heard from the server for " + std::to_string(now - lastHeard_) + " ms");
    Lose(DisconnectCause::Timeout);
    local = std::move(localEvents_);
    localEvents_.clear();
    for (auto& f : local) f();
    return;
  }
  // Checksums wait for an input to carry them, but for no more than two passes. Those recorded
  // during a callback count this pass as the first; if no input takes them before the next pass
  // gets here, they go out by themselves. Outside a room they are dropped.
  if (!InRoom()) checksums_.clear();
  else if (!checksums_.empty() && ++checksumWaits_ >= 2) SendHeldChecksums();
  if (IsConnectedAndReady() && now - lastPing_ >= settings_.PingEveryMs) {
    lastPing_ = now;
    // The clock is cut to 32 bits; Pong returns the value and subtracts it in the same width, so
    // the wrap cancels out.
    Send(proto::Ping{static_cast<int32_t>(static_cast<uint32_t>(now))});
  }
}

// Any event counts as a sign of life, including one held back by the delay, which counts when it
// is handled and not when it arrived.
void RoomClient::Take(TransportEvent& e, int64_t now) {
  lastHeard_ = now;
  switch (e.Type) {
    case TransportEvent::Kind::Opened:
      state_ = ClientState::Authenticating;
      // Targets are told before Hello goes out. If one disconnects here, transport_ is empty and
      // the Send below does nothing.
      Each([](RoomCallbacks& t) { t.OnConnected(); });
      Send(proto::Hello{settings_.UserId, settings_.Token, settings_.AppVersion});
      break;
    case TransportEvent::Kind::Closed: {
      const bool connecting = state_ == ClientState::Connecting;
      dflog::Info("rooms: connection closed" + (e.Error.empty() ? std::string() : ": " + e.Error));
      // A close while still Connecting means the connection never opened, and is reported as a
      // connect failure.
      Lose(connecting ? DisconnectCause::ExceptionOnConnect : DisconnectCause::Other);
      break;
    }
    case TransportEvent::Kind::Message: {
      proto::Decoded d = proto::Decode(e.Bytes);
      // After a message that cannot be decoded, or one only a client may send, the connection is
      // given up instead of skipping the message, as the cached room could no longer match the
      // server's.
      if (!d.Value || proto::FromClient(*d.Value)) {
        dflog::Warning("rooms: the server sent " + (d.Value ? std::string("a client message") : d.Error) + "; disconnecting");
        Lose(DisconnectCause::Other);
        break;
      }
      Handle(*d.Value);
      break;
    }
  }
}

// Each branch updates the cached state first and calls the targets last, so a callback sees the
// new state and can send its next request at once. Fault injection calls this too, with a made-up
// OpFailed.
void RoomClient::Handle(proto::Message& msg) {
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, proto::Welcome>) {
          state_ = ClientState::ConnectedToMaster;
          region_ = m.Region;
          serverBase_ = m.ServerTime;
          serverBaseLocal_ = Now();
          // The first ping goes out one full interval after Welcome.
          lastPing_ = Now();
          Each([](RoomCallbacks& t) { t.OnConnectedToMaster(); });
          // The flag is cleared first so the rejoin is tried once per reconnect. If a callback
          // above has already started entering a room, state_ is Joining and Enter refuses this
          // one.
          if (rejoinOnConnect_) {
            rejoinOnConnect_ = false;
            RejoinRoom(lastRoom_);
          }
        } else if constexpr (std::is_same_v<T, proto::Pong>) {
          const int64_t now = Now();
          // Ping sent at 1000 and answered at 1080 gives 80 ms. The server's time is taken as half
          // of that old: if it said 5000, the base becomes 5040 at local 1080, and ServerTimestamp
          // gives 5140 at local 1180.
          rttMs_ = std::max<int32_t>(0, static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m.ClientTime)));
          serverBase_ = static_cast<int32_t>(static_cast<uint32_t>(m.ServerTime) + static_cast<uint32_t>(rttMs_ / 2));
          serverBaseLocal_ = now;
          Each([&](RoomCallbacks& t) { t.OnRegionList(region_, rttMs_); });
        } else if constexpr (std::is_same_v<T, proto::Refused>) {
          dflog::Warning("rooms: the server closed the connection: " + m.Message);
          lastCause_ = m.Cause;
          Lose(m.Cause);
        } else if constexpr (std::is_same_v<T, proto::LobbyJoined>) {
          inLobby_ = true;
          lobbyName_ = m.Name;
          // Room lists carry only changes, so entries from an earlier lobby would otherwise stay
          // for good.
          roomList_.clear();
          Each([](RoomCallbacks& t) { t.OnJoinedLobby(); });
        } else if constexpr (std::is_same_v<T, proto::LobbyLeft>) {
          inLobby_ = false;
          lobbyName_.clear();
          roomList_.clear();
          Each([](RoomCallbacks& t) { t.OnLeftLobby(); });
        } else if constexpr (std::is_same_v<T, proto::RoomList>) {
          for (const RoomInfo& r : m.Rooms) {
            if (r.Removed) roomList_.erase(r.Name);
            else roomList_[r.Name] = r;
          }
          Each([&](RoomCallbacks& t) { t.OnRoomListUpdate(m.Rooms); });
        } else if constexpr (std::is_same_v<T, proto::Joined>) {
          Room r;
          r.Name = m.Name;
          r.MaxPlayers = m.MaxPlayers;
          r.PlayerTtlMs = m.PlayerTtlMs;
          r.IsOpen = m.IsOpen;
          r.IsVisible = m.IsVisible;
          r.CustomProperties = m.Props;
          r.PropertiesListedInLobby = m.Listed;
          r.MasterClientId = m.Master;
          for (const proto::Member& x : m.Members)
            r.Players[x.Actor] = Player{x.Actor, x.UserId, x.UserId, x.Active, x.Actor == m.LocalActor, x.Props, std::nullopt};
          // The local tag survives a rejoin: it is this device's, not the room's.
          if (room_ && LocalPlayer()) lastTag_ = LocalPlayer()->TagObject;
          // The order matters: the old tag is read while room_ and localActor_ still describe the
          // old player, then both are replaced, and only then can LocalPlayer find the new one to
          // put the tag on.
          room_ = std::move(r);
          localActor_ = m.LocalActor;
          if (LocalPlayer()) LocalPlayer()->TagObject = lastTag_;
          lastRoom_ = m.Name;
          inLobby_ = false;
          lobbyName_.clear();
          state_ = ClientState::Joined;
          if (m.Created) Each([](RoomCallbacks& t) { t.OnCreatedRoom(); });
          Each([](RoomCallbacks& t) { t.OnJoinedRoom(); });
        } else if constexpr (std::is_same_v<T, proto::OpFailed>) {
          switch (m.Op) {
            case proto::Operation::Create:
            case proto::Operation::Join:
            case proto::Operation::JoinOrCreate:
            case proto::Operation::Rejoin:
            case proto::Operation::JoinRandom:
              // Only a pending entry is undone. If the client has moved on, for example by
              // disconnecting, its state stays as it is.
              if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
              break;
            default: break;
          }
          // JoinRandomOrCreateRoom also sends JoinRandom, so its failure arrives as
          // OnJoinRandomFailed. Join, JoinOrCreate and Rejoin share OnJoinRoomFailed.
          if (m.Op == proto::Operation::Create) Each([&](RoomCallbacks& t) { t.OnCreateRoomFailed(m.Code, m.Message); });
          else if (m.Op == proto::Operation::JoinRandom) Each([&](RoomCallbacks& t) { t.OnJoinRandomFailed(m.Code, m.Message); });
          else if (m.Op == proto::Operation::Join || m.Op == proto::Operation::JoinOrCreate || m.Op == proto::Operation::Rejoin)
            Each([&](RoomCallbacks& t) { t.OnJoinRoomFailed(m.Code, m.Message); });
          else if (m.Op == proto::Operation::SetProperties) Each([&](RoomCallbacks& t) { t.OnPropertiesFailed(m.Code, m.Message); });
          else Each([&](RoomCallbacks& t) { t.OnRequestRefused(m.Op, m.Code, m.Message); });
        } else if constexpr (std::is_same_v<T, proto::MemberJoined>) {
          if (!room_) return;
          Player& p = room_->Players[m.Who.Actor];
          // A member who comes back replaces their inactive entry, with the properties sent now
          // and an empty tag.
          p = Player{m.Who.Actor, m.Who.UserId, m.Who.UserId, true, false, m.Who.Props, std::nullopt};
          Each([&](RoomCallbacks& t) { t.OnPlayerEnteredRoom(p); });
        } else if constexpr (std::is_same_v<T, proto::MemberLeft>) {
          if (!room_) return;
          const auto it = room_->Players.find(m.Actor);
          if (it == room_->Players.end()) return;
          // A copy, because the entry may be erased before the callbacks run. It is marked
          // inactive either way, while a member who may still rejoin also stays in Players.
          Player gone = it->second;
          gone.IsActive = false;
          if (m.Inactive) it->second.IsActive = false;
          else room_->Players.erase(it);
          Each([&](RoomCallbacks& t) { t.OnPlayerLeftRoom(gone); });
        } else if constexpr (std::is_same_v<T, proto::MasterChanged>) {
          if (!room_) return;
          room_->MasterClientId = m.Actor;
          // The new master is stored even if that actor is not in Players; the callback needs a
          // player and is then left out.
          if (const Player* p = room_->Get(m.Actor)) Each([&](RoomCallbacks& t) { t.OnMasterClientSwitched(*p); });
        } else if constexpr (std::is_same_v<T, proto::PropertiesChanged>) {
          if (!room_) return;
          if (m.Actor == 0) {
            // Properties are merged: keys not in the message keep their values. The setters below
            // only send, so this is where a client's own write shows up in its copy too.
            for (const auto& [k, v] : m.Props) room_->CustomProperties[k] = v;
            if (m.Listed) room_->PropertiesListedInLobby = *m.Listed;
            if (m.Open) room_->IsOpen = *m.Open;
            if (m.Visible) room_->IsVisible = *m.Visible;
            Each([&](RoomCallbacks& t) {
              t.OnRoomPropertiesUpdate(m.Props);
              t.OnRoomPropertiesUpdateFrom(m.Sender, m.Props);
            });
          } else if (auto it = room_->Players.find(m.Actor); it != room_->Players.end()) {
            for (const auto& [k, v] : m.Props) it->second.CustomProperties[k] = v;
            Each([&](RoomCallbacks& t) { t.OnPlayerPropertiesUpdate(it->second, m.Props); });
          }
        } else if constexpr (std::is_same_v<T, proto::Left>) {
          if (const Player* p = LocalPlayer()) lastTag_ = p->TagObject;
          room_.reset();
          localActor_ = 0;
          // Having left, there is no room for ReconnectAndRejoin to return to.
          lastRoom_.clear();
          // Joined is accepted as well as Leaving, so a Left the client did not ask for also takes
          // it back to the master state.
          if (state_ == ClientState::Leaving || state_ == ClientState::Joined) state_ = ClientState::ConnectedToMaster;
          Each([](RoomCallbacks& t) { t.OnLeftRoom(); });
        } else if constexpr (std::is_same_v<T, proto::FriendList>) {
          Each([&](RoomCallbacks& t) { t.OnFriendListUpdate(m.Friends); });
        } else if constexpr (std::is_same_v<T, proto::Steps>) {
          Each([&](RoomCallbacks& t) { t.OnSteps(m.First, m.Entries); });
        } else if constexpr (std::is_same_v<T, proto::Desync>) {
          dflog::Error("rooms: the simulation differs between the members at step " + std::to_string(m.Step));
          Each([&](RoomCallbacks& t) { t.OnDesync(m.Step, m.Checksums[0], m.Checksums[1]); });
        }
      },
      msg);
}

// The common gate for entering a room: only from ConnectedToMaster, so a second request while one
// is pending is refused. state_ changes only after the message was sent.
bool RoomClient::Enter(proto::Operation op, proto::Message m) {
  if (state_ != ClientState::ConnectedToMaster) return false;
  if (faults_.RefuseNextJoin) {
    const int16_t code = *faults_.RefuseNextJoin;
    faults_.RefuseNextJoin.reset();
    state_ = ClientState::Joining;
    // The refusal is queued so the caller sees what a real one looks like: true now, the failure
    // callback from a later Service.
    localEvents_.push_back([this, op, code] {
      proto::Message failed = proto::OpFailed{op, code, "refused by fault injection"};
      Handle(failed);
    });
    return true;
  }
  if (!Send(m)) return false;
  pendingOp_ = op;
  state_ = ClientState::Joining;
  return true;
}

bool RoomClient::JoinLobby(const std::string& name, LobbyType type) {
  if (state_ != ClientState::ConnectedToMaster || name.size() > proto::kMaxText) return false;
  return Send(proto::JoinLobby{name, type});
}
bool RoomClient::LeaveLobby() { return inLobby_ && Send(proto::LeaveLobby{}); }

bool RoomClient::CreateRoom(const EnterRoomParams& p) {
  if (TooLarge(p.Options.Props)) return false;
  return Enter(proto::Operation::Create, proto::EnterRoom{proto::EnterMode::Create, p.RoomName, p.Options});
}
bool RoomClient::JoinRoom(const std::string& name) {
  return Enter(proto::Operation::Join, proto::EnterRoom{proto::EnterMode::Join, name, {}});
}
bool RoomClient::JoinOrCreateRoom(const EnterRoomParams& p) {
  if (p.RoomName.empty() || TooLarge(p.Options.Props)) return false;
  return Enter(proto::Operation::JoinOrCreate, proto::EnterRoom{proto::EnterMode::JoinOrCreate, p.RoomName, p.Options});
}
bool RoomClient::RejoinRoom(const std::string& name) {
  return Enter(proto::Operation::Rejoin, proto::EnterRoom{proto::EnterMode::Rejoin, name, {}});
}
bool RoomClient::JoinRandomRoom(const JoinRandomParams& p) {
  return Enter(proto::Operation::JoinRandom, proto::JoinRandom{p.Lobby, p.Type, p.Where, p.Mode, false, {}, {}});
}
bool RoomClient::JoinRandomOrCreateRoom(const JoinRandomParams& p, const EnterRoomParams& create) {
  if (TooLarge(create.Options.Props)) return false;
  return Enter(proto::Operation::JoinRandom, proto::JoinRandom{p.Lobby, p.Type, p.Where, p.Mode, true, create.RoomName, create.Options});
}
// room_ stays filled until the server confirms with Left; only state_ changes here.
bool RoomClient::LeaveRoom(bool becomeInactive) {
  if (!InRoom() || !Send(proto::LeaveRoom{becomeInactive})) return false;
  state_ = ClientState::Leaving;
  return true;
}
bool RoomClient::FindFriends(const std::vector<std::string>& ids) {
  return ids.size() <= proto::kMaxList && Send(proto::FindFriends{ids});
}

bool RoomClient::SetRoomProperties(const Properties& props, const Properties& expected) {
  return SetRoomProperties(props, expected, {});
}
// The comparison with expected and expectedAbsent is left to the server, which knows the current
// values. A refusal comes back as OnPropertiesFailed.
bool RoomClient::SetRoomProperties(const Properties& props, const Properties& expected,
                                   const std::vector<std::string>& expectedAbsent) {
  if (!InRoom() || TooLarge(props) || TooLarge(expected) || expectedAbsent.size() > proto::kMaxList) return false;
  return Send(proto::SetProperties{0, props, expected, std::nullopt, std::nullopt, std::nullopt, expectedAbsent});
}
bool RoomClient::SetLocalPlayerProperties(const Properties& props, const Properties& expected) {
  return SetLocalPlayerProperties(props, expected, {});
}
bool RoomClient::SetLocalPlayerProperties(const Properties& props, const Properties& expected,
                                          const std::vector<std::string>& expectedAbsent) {
  if (!InRoom() || TooLarge(props) || TooLarge(expected) || expectedAbsent.size() > proto::kMaxList) return false;
  return Send(proto::SetProperties{localActor_, props, expected, std::nullopt, std::nullopt, std::nullopt, expectedAbsent});
}
bool RoomClient::SetPropertiesListedInLobby(const std::vector<std::string>& keys) {
  if (!InRoom() || keys.size() > proto::kMaxList) return false;
  // An empty optional means leave unchanged, so this message and the two below each change a
  // single setting of the room.
  return Send(proto::SetProperties{0, {}, {}, keys, std::nullopt, std::nullopt, {}});
}
bool RoomClient::SetRoomOpen(bool open) { return InRoom() && Send(proto::SetProperties{0, {}, {}, std::nullopt, open, std::nullopt, {}}); }
bool RoomClient::SetRoomVisible(bool visible) {
  return InRoom() && Send(proto::SetProperties{0, {}, {}, std::nullopt, std::nullopt, visible, {}});
}

bool RoomClient::SendInput(int32_t step, uint32_t input, uint8_t flags, std::vector<uint8_t> payload) {
  std::vector<proto::SlotStep> one;
  one.push_back({input, flags, std::move(payload)});
  return SendInputs(step, std::move(one));
}

// Sends inputs for consecutive steps in one message: first 100 with three inputs puts 100 in Step
// and the inputs for 101 and 102 in Then. At most 65 fit, the own one and 64 ahead, and the last
// check keeps the step numbers within int32.
bool RoomClient::SendInputs(int32_t first, std::vector<proto::SlotStep> inputs) {
  if (!InRoom() || first < 0 || inputs.empty() || inputs.size() > 1 + proto::kMaxInputsAhead ||
      first > INT32_MAX - static_cast<int32_t>(inputs.size()))
    return false;
  for (const proto::SlotStep& s : inputs)
    if (s.Payload.size() > proto::kMaxPayload) return false;
  // Held checksums ride along and leave the hold, so Service does not send them again. All checks
  // come before this point, so a refused call keeps them for the next input.
  proto::SendInput m{first, inputs[0].Input, inputs[0].Flags, std::move(inputs[0].Payload), checksumsFrom_, std::move(checksums_), {}};
  m.Then.assign(std::make_move_iterator(inputs.begin() + 1), std::make_move_iterator(inputs.end()));
  checksums_.clear();
  // Moved into the message, not copied (its lists would be, on every input).
  return Send(std::move(m));
}

// Holds the checksum for the next input instead of sending it. The message stores only the first
// step, so the run must have no gaps: holding 10, 11 and 12, step 13 is added, but step 15 first
// sends those three and starts a new run. A full run of 64 is sent the same way.
bool RoomClient::SendChecksum(int32_t step, uint64_t checksum) {
  if (!InRoom() || step < 0) return false;
  // One input carries a run of consecutive steps' checksums, and not too many of them.
  constexpr size_t kMostHeld = 64;
  if (!checksums_.empty() && (step != checksumsFrom_ + static_cast<int32_t>(checksums_.size()) || checksums_.size() >= kMostHeld))
    SendHeldChecksums();
  if (checksums_.empty()) {
    checksumsFrom_ = step;
    checksumWaits_ = 0;
  }
  checksums_.push_back(checksum);
  return true;
}

// Sends each held checksum as its own message, numbered from checksumsFrom_, for when no input
// came to carry them.
void RoomClient::SendHeldChecksums() {
  for (size_t i = 0; i < checksums_.size(); ++i) Send(proto::SendChecksum{checksumsFrom_ + static_cast<int32_t>(i), checksums_[i]});
  checksums_.clear();
}

}  // namespace rooms
