#include "servers/room_service/room_service.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "platform/log/log.h"
#include "platform/rooms_protocol/roles.h"
#include "servers/room_service/lockstep_relay.h"
#include "servers/room_service/room_filter.h"

namespace roomsrv {

namespace proto = rooms::proto;
namespace codes = rooms::codes;
using rooms::Properties;
using rooms::PropertyValue;

namespace {

// Bytes a property's value takes, for the size limits.
size_t ValueBytes(const PropertyValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return s->size();
  if (const auto* t = std::get_if<std::vector<std::string>>(&v)) {
    size_t n = 0;
    for (const std::string& x : *t) n += x.size() + 2;
    return n;
  }
  return 8;
}

std::string LobbyKey(const std::string& name, rooms::LobbyType type) {
  return std::to_string(static_cast<int>(type)) + ":" + name;
}

}  // namespace

struct Member {
  int32_t Actor = 0;
  int64_t PlayerId = 0;  // from the token: the seat is this account's
  std::string UserId;    // the account's name, as the room shows it
  ConnId Conn = 0;  // 0 while inactive
  int64_t InactiveSince = 0;
  Properties Props;
  bool Active() const { return Conn != 0; }
};

struct Room {
  std::string Name;
  int64_t Creator = 0;  // the account that made it
  std::string Lobby;  // LobbyKey
  int64_t Order = 0;  // creation order
  int32_t MaxPlayers = 0;
  int32_t PlayerTtlMs = 0, EmptyRoomTtlMs = 0;
  bool IsOpen = true, IsVisible = true;
  Properties Props;
  std::vector<std::string> Listed;
  std::map<int32_t, Member> Members;
  int32_t NextActor = 1;
  int32_t Master = 0;
  int64_t EmptySince = -1;
  std::unique_ptr<LockstepRelay> Relay;
  bool Watched = false;   // the match watcher follows its match
  bool Declared = false;  // both players declared their match: a match room, whose watchers only watch
  int64_t DueAt = -1;  // its key in the service's `due` (at most its relay's deadline), while the relay runs
  int64_t EndsAt = -1;  // when the server ends its match by its own clock (its key in `endings`)
  uint16_t EndCommand = 0;  // what it ends it with: the end-match at its declared deadline, or the time-out
  // Held by the lockstep's calls that run side by side (the room's two members may be on two threads).
  std::mutex Lockstep;

  int32_t ActiveCount() const {
    int32_t n = 0;
    for (const auto& [a, m] : Members) n += m.Active() ? 1 : 0;
    return n;
  }
  Member* ByPlayer(int64_t player) {
    for (auto& [a, m] : Members)
      if (m.PlayerId == player) return &m;
    return nullptr;
  }
  bool Full(int32_t hardLimit) const {
    const int32_t n = static_cast<int32_t>(Members.size());
    return n >= hardLimit || (MaxPlayers > 0 && n >= MaxPlayers);
  }
};

struct Conn {
  ConnId Id = 0;
  std::string Address;
  int64_t OpenedAt = 0;
  enum class Phase { New, Checking, Ready } Stage = Phase::New;
  int64_t PlayerId = 0;  // the token's, once checked
  std::string UserId;    // the token's account name, once checked
  bool MayComment = false;  // the token's account holds the commentator's right
  std::optional<std::string> Lobby;  // LobbyKey while in a lobby
  std::string RoomName;              // empty while in no room
  int32_t Actor = 0;
  double Tokens = 0;
  int64_t RefilledAt = 0;
  int64_t LastLimitNotice = -1000000;
};

struct RoomService::State {
  Limits limits;
  Outbox& out;
  TokenCheck check;
  std::map<ConnId, Conn> conns;
  std::map<std::string, Room> rooms;
  // What a tick looks at, so that it never walks every room and connection: the
  // rooms by when their relay's next step is due, the rooms that may hold an
  // inactive member or none active, the connections yet to say hello.
  std::set<std::pair<int64_t, Room*>> due;
  std::mutex dueMutex;  // `due` and the rooms' DueAt, also changed by the lockstep's calls
  std::set<std::string> unsettled;
  std::set<std::pair<int64_t, std::string>> endings;  // matches' deadlines by the server's clock
  std::set<std::pair<int64_t, ConnId>> greeting;
  std::map<int64_t, int32_t> roomsBy;            // standing rooms per creating account
  std::map<std::string, int32_t> connectionsFrom;  // open connections per address
  int64_t nextOrder = 0;
  uint64_t nameCounter = 0;
  struct Counters {
    std::atomic<int64_t> StepsConfirmed{0}, InputsLate{0}, StepsTimedOut{0}, EndedAtDeadline{0}, Desyncs{0}, ConnectionsClosed{0},
        MessagesReceived{0}, MessagesSent{0};
  } stats;
  // The time of the call under way, on the thread making it.
  static inline thread_local int64_t now = 0;
  RoomService::StepObserver observer;
  MatchWatcher* watcher = nullptr;

  State(Limits l, Outbox& o, TokenCheck c) : limits(std::move(l)), out(o), check(std::move(c)) {}

  int32_t Time() const { return static_cast<int32_t>(static_cast<uint32_t>(now + limits.ClockOffsetMs)); }

  // A deadline only moves later as steps are confirmed: a room filed earlier than its
  // deadline stays where it is, and the tick files it again when it comes round.
  void Reschedule(Room& r) {
    const int64_t at = r.Relay->Started() ? r.Relay->Deadline() : -1;
    std::lock_guard lock(dueMutex);
    if (at >= 0 && r.DueAt >= 0 && r.DueAt <= at) return;
    Unschedule(r);
    r.DueAt = at;
    if (at >= 0) due.insert({at, &r});
  }
  // With dueMutex held.
  void Unschedule(Room& r) {
    if (r.DueAt >= 0) due.erase({r.DueAt, &r});
    r.DueAt = -1;
  }

  void Out(ConnId c, const Shared& bytes) {
    ++stats.MessagesSent;
    out.Send(c, bytes);
  }
  void Send(ConnId c, const proto::Message& m) { Out(c, std::make_shared<const std::vector<uint8_t>>(proto::Encode(m))); }
  void SendAll(Room& room, const proto::Message& m, ConnId except = 0) {
    const Shared bytes = std::make_shared<const std::vector<uint8_t>>(proto::Encode(m));
    for (auto& [a, mem] : room.Members)
      if (mem.Active() && mem.Conn != except) Out(mem.Conn, bytes);
  }
  void Fail(ConnId c, proto::Operation op, int16_t code, std::string message) {
    Send(c, proto::OpFailed{op, code, std::move(message)});
  }
  void Drop(ConnId c, const std::string& reason, rooms::DisconnectCause cause = rooms::DisconnectCause::ServerLogic,
            int16_t code = codes::kInvalidOperation) {
    dflog::Warning("rooms: connection " + std::to_string(c) + " closed: " + reason);
    ++stats.ConnectionsClosed;
    Send(c, proto::Refused{cause, code, reason});
    out.Close(c);
    Lost(c, true);
  }

  // ---- lobbies ----

  proto::RoomInfo Info(const Room& r, bool removed = false) const {
    const bool gone = removed || !r.IsVisible;
    return {r.Name, r.ActiveCount(), r.MaxPlayers, r.IsOpen, r.IsVisible, gone, gone ? Properties{} : ListedProperties(r.Props, r.Listed)};
  }
  void ListChanged(const Room& r, bool removed = false) {
    if (r.Lobby.empty()) return;
    const proto::RoomList list{{Info(r, removed)}};
    Shared bytes;
    for (auto& [id, c] : conns)
      if (c.Lobby == r.Lobby) {
        if (!bytes) bytes = std::make_shared<const std::vector<uint8_t>>(proto::Encode(list));
        Out(id, bytes);
      }
  }
  void OnJoinLobby(Conn& c, const proto::JoinLobby& m) {
    if (!c.RoomName.empty()) return Fail(c.Id, proto::Operation::JoinLobby, codes::kNotAllowedNow, "in a room");
    if (m.Name.size() > limits.MaxNameBytes) return Fail(c.Id, proto::Operation::JoinLobby, codes::kLimitReached, "lobby name too long");
    c.Lobby = LobbyKey(m.Name, m.Type);
    Send(c.Id, proto::LobbyJoined{m.Name, m.Type});
    proto::RoomList list;
    for (const auto& [n, r] : rooms)
      if (r.Lobby == *c.Lobby && r.IsVisible && list.Rooms.size() < proto::kMaxList) list.Rooms.push_back(Info(r));
    Send(c.Id, list);
  }

  // ---- rooms ----

  // In a match room, a member past the two places that play, other than the server's own members.
  static bool IsWatcher(const Room& r, int32_t actor, int64_t player) { return r.Declared && actor > proto::kSlots && player >= 0; }

  void ElectMaster(Room& r) {
    // The oldest active member: the lowest actor number among the active; in a match room a player, never a watcher.
    int32_t master = 0;
    for (const auto& [a, m] : r.Members)
      if (m.Active() && (!r.Declared || a <= proto::kSlots)) {
        master = a;
        break;
      }
    if (master != r.Master && master != 0) {
      r.Master = master;
      SendAll(r, proto::MasterChanged{master});
    } else if (master == 0) {
      r.Master = 0;
    }
  }

  proto::Joined Snapshot(const Room& r, int32_t actor, bool created) const {
    proto::Joined j;
    j.Created = created;
    j.Name = r.Name;
    j.LocalActor = actor;
    j.Master = r.Master;
    j.MaxPlayers = r.MaxPlayers;
    j.PlayerTtlMs = r.PlayerTtlMs;
    j.IsOpen = r.IsOpen;
    j.IsVisible = r.IsVisible;
    j.Props = r.Props;
    j.Listed = r.Listed;
    for (const auto& [a, m] : r.Members) j.Members.push_back({a, m.UserId, m.Active(), m.Props});
    j.NextStep = r.Relay->NextStep();
    return j;
  }

  void SendLog(ConnId c, const Room& r) {
    r.Relay->Log().Read(512, [&](int32_t first, std::span<const proto::ConfirmedStep> steps) {
      Send(c, proto::Steps{first, {steps.begin(), steps.end()}});
    });
  }

  std::optional<std::string> CheckProps(const Properties& props, size_t existing) const {
    if (existing + props.size() > static_cast<size_t>(limits.MaxProperties)) return "too many properties";
    for (const auto& [k, v] : props) {
      if (k.size() > limits.MaxNameBytes) return "a property key of " + std::to_string(k.size()) + " bytes";
      if (ValueBytes(v) > limits.MaxValueBytes) return "property \"" + k + "\" is too large";
    }
    return std::nullopt;
  }

  void Enter(Conn& c, Room& r, int32_t actor, bool created, bool rejoined) {
    Member& m = r.Members[actor];
    if (actor >= 1 && actor <= proto::kSlots) r.Relay->SetAway(actor - 1, false);
    m.Conn = c.Id;
    c.RoomName = r.Name;
    c.Actor = actor;
    c.Lobby.reset();
    r.EmptySince = -1;
    const bool hadMaster = r.Master != 0;
    if (!hadMaster && (!r.Declared || actor <= proto::kSlots)) r.Master = actor;
    Send(c.Id, Snapshot(r, actor, created));
    SendLog(c.Id, r);
    SendAll(r, proto::MemberJoined{{actor, m.UserId, true, m.Props}, rejoined}, c.Id);
    if (hadMaster) ElectMaster(r);
    bool slotsFilled = true;
    for (int32_t a = 1; a <= proto::kSlots; ++a) slotsFilled = slotsFilled && r.Members.count(a);
    if (slotsFilled && !r.Relay->Started()) {
      r.Relay->Start(now);
      Reschedule(r);
    }
    ListChanged(r);
  }

  void Create(Conn& c, std::string name, const rooms::RoomOptions& o, proto::Operation op) {
    if (static_cast<int32_t>(rooms.size()) >= limits.MaxRooms) return Fail(c.Id, op, codes::kServerFull, "the server has no room for another room");
    // One account cannot take the rooms of everyone else.
    if (c.PlayerId >= 0 && roomsBy[c.PlayerId] >= limits.MaxRoomsPerAccount)
      return Fail(c.Id, op, codes::kLimitReached, "this player has made " + std::to_string(limits.MaxRoomsPerAccount) + " rooms already");
    if (name.size() > limits.MaxNameBytes) return Fail(c.Id, op, codes::kLimitReached, "room name too long");
    if (auto bad = CheckProps(o.Props, 0)) return Fail(c.Id, op, codes::kLimitReached, *bad);
    if (o.Listed.size() > static_cast<size_t>(limits.MaxProperties)) return Fail(c.Id, op, codes::kLimitReached, "too many listed properties");
    if (name.empty()) {
      do name = "room-" + std::to_string(++nameCounter);
      while (rooms.count(name));
    }
    if (rooms.count(name)) return Fail(c.Id, op, codes::kRoomExists, "room \"" + name + "\" exists");
    Room& r = rooms[name];
    r.Name = name;
    r.Lobby = LobbyKey(o.Lobby, o.Type);
    r.Order = nextOrder++;
    r.MaxPlayers = o.MaxPlayers;
    r.Creator = c.PlayerId;
    ++roomsBy[c.PlayerId];
    // Minutes at most, never for ever: a room nobody is in goes.
    r.PlayerTtlMs = o.PlayerTtlMs < 0 ? limits.MaxTtlMs : std::min(o.PlayerTtlMs, limits.MaxTtlMs);
    r.EmptyRoomTtlMs = std::clamp(o.EmptyRoomTtlMs, 0, limits.MaxTtlMs);
    r.IsOpen = o.IsOpen;
    r.IsVisible = o.IsVisible;
    r.Props = o.Props;
    r.Listed = o.Listed;
    r.Relay = std::make_unique<LockstepRelay>(limits.InputWindow, limits.StepTimeoutMs, limits.AbsentAfterMs, limits.MaxLogSteps, limits.MaxLogBytes);
    Member& m = r.Members[r.NextActor];
    m.Actor = r.NextActor++;
    m.PlayerId = c.PlayerId;
    m.UserId = c.UserId;
    Enter(c, r, m.Actor, true, false);
  }

  // Why this user may not join the room as a new member, if so.
  std::optional<std::pair<int16_t, std::string>> JoinRefusal(Room& r, const Conn& c) {
    if (Member* m = r.ByPlayer(c.PlayerId))
      return m->Active() ? std::pair<int16_t, std::string>{codes::kActiveMemberExists, "the player is in the room already"}
                         : std::pair<int16_t, std::string>{codes::kInactiveMemberExists, "the player may rejoin the room"};
    if (!r.IsOpen) return std::pair<int16_t, std::string>{codes::kRoomClosed, "the room is closed"};
    if (r.Full(limits.MaxMembers)) return std::pair<int16_t, std::string>{codes::kRoomFull, "the room is full"};
    return std::nullopt;
  }

  void Join(Conn& c, Room& r, proto::Operation op) {
    if (auto why = JoinRefusal(r, c)) return Fail(c.Id, op, why->first, why->second);
    Member& m = r.Members[r.NextActor];
    m.Actor = r.NextActor++;
    m.PlayerId = c.PlayerId;
    m.UserId = c.UserId;
    Enter(c, r, m.Actor, false, false);
  }

  void Rejoin(Conn& c, Room& r) {
    Member* m = r.ByPlayer(c.PlayerId);
    if (!m) return Fail(c.Id, proto::Operation::Rejoin, codes::kNoInactiveMember, "no place of this player to rejoin");
    // The same player (checked by token) coming back before its old connection was noticed as gone.
    if (m->Active()) {
      const ConnId old = m->Conn;
      m->Conn = 0;
      if (auto it = conns.find(old); it != conns.end()) {
        it->second.RoomName.clear();
        Drop(old, "replaced by a rejoin of the same player");
      }
    }
    Enter(c, r, m->Actor, false, true);
  }

  void OnEnter(Conn& c, const proto::EnterRoom& m) {
    static constexpr proto::Operation kOps[] = {proto::Operation::Create, proto::Operation::Join, proto::Operation::JoinOrCreate,
                                                proto::Operation::Rejoin};
    const proto::Operation op = kOps[static_cast<int>(m.Mode)];
    if (!c.RoomName.empty()) return Fail(c.Id, op, codes::kAlreadyJoined, "in a room already");
    const auto it = rooms.find(m.Name);
    switch (m.Mode) {
      case proto::EnterMode::Create: return Create(c, m.Name, m.Options, op);
      case proto::EnterMode::JoinOrCreate:
        if (m.Name.empty()) return Fail(c.Id, op, codes::kInvalidOperation, "join-or-create needs a room name");
        if (it == rooms.end()) return Create(c, m.Name, m.Options, op);
        return Join(c, it->second, op);
      case proto::EnterMode::Join:
        if (it == rooms.end()) return Fail(c.Id, op, codes::kRoomNotFound, "no room \"" + m.Name + "\"");
        return Join(c, it->second, op);
      case proto::EnterMode::Rejoin:
        if (it == rooms.end()) return Fail(c.Id, op, codes::kRoomNotFound, "no room \"" + m.Name + "\"");
        return Rejoin(c, it->second);
    }
  }

  void OnJoinRandom(Conn& c, const proto::JoinRandom& m) {
    const proto::Operation op = proto::Operation::JoinRandom;
    if (!c.RoomName.empty()) return Fail(c.Id, op, codes::kAlreadyJoined, "in a room already");
    const std::string lobby = LobbyKey(m.Lobby, m.Type);
    Room* best = nullptr;
    for (auto& [n, r] : rooms) {
      if (r.Lobby != lobby || !r.IsVisible || JoinRefusal(r, c) || !Matches(m.Where, r.Props, r.Listed)) continue;
      if (!best) best = &r;
      else if (m.Mode == rooms::MatchMode::Serial ? r.Order < best->Order
                                                 : (r.ActiveCount() > best->ActiveCount() ||
                                                    (r.ActiveCount() == best->ActiveCount() && r.Order < best->Order)))
        best = &r;
    }
    if (best) return Join(c, *best, op);
    if (!m.CreateIfNone) return Fail(c.Id, op, codes::kNoRandomRoom, "no room matches");
    rooms::RoomOptions o = m.Options;
    o.Lobby = m.Lobby;
    o.Type = m.Type;
    Create(c, m.Name, o, op);
  }

  // The member's connection is gone or left for now: it stays within the time-to-live.
  void Deactivate(Room& r, Member& m, bool keepPlace) {
    m.Conn = 0;
    m.InactiveSince = now;
    const int32_t actor = m.Actor;
    // The other player plays on at the game's pace; the match's disconnect rules take it from there.
    if (actor >= 1 && actor <= proto::kSlots) r.Relay->SetAway(actor - 1, true);
    if (!keepPlace || r.PlayerTtlMs == 0) r.Members.erase(actor);
    SendAll(r, proto::MemberLeft{actor, keepPlace && r.PlayerTtlMs != 0});
    ElectMaster(r);
    if (r.ActiveCount() == 0) r.EmptySince = now;
    unsettled.insert(r.Name);
    ListChanged(r);
  }

  void LeaveRoom(Conn& c, bool inactive) {
    const auto it = rooms.find(c.RoomName);
    c.RoomName.clear();
    if (it == rooms.end()) return;
    Room& r = it->second;
    if (auto m = r.Members.find(c.Actor); m != r.Members.end() && m->second.Conn == c.Id) Deactivate(r, m->second, inactive);
    c.Actor = 0;
    SweepRoom(it);
  }

  // Inactive members past their time-to-live lose their place.
  void ExpireInactive(Room& r) {
    for (auto m = r.Members.begin(); m != r.Members.end();) {
      const bool expired = !m->second.Active() && r.PlayerTtlMs >= 0 && now - m->second.InactiveSince >= r.PlayerTtlMs;
      if (!expired) {
        ++m;
        continue;
      }
      const int32_t actor = m->first;
      m = r.Members.erase(m);
      SendAll(r, proto::MemberLeft{actor, false});
    }
  }

  // Removes a room nobody can come back to.
  void SweepRoom(std::map<std::string, Room>::iterator it) {
    Room& r = it->second;
    ExpireInactive(r);
    if (r.ActiveCount() > 0) return;
    if (r.Members.empty() && r.EmptySince >= 0 && now - r.EmptySince >= r.EmptyRoomTtlMs) {
      ListChanged(r, true);
      {
        std::lock_guard lock(dueMutex);
        Unschedule(r);
      }
      unsettled.erase(r.Name);
      if (r.EndsAt >= 0) endings.erase({r.EndsAt, r.Name});
      if (watcher) watcher->Ended(r.Name);
      if (auto n = roomsBy.find(r.Creator); n != roomsBy.end() && --n->second <= 0) roomsBy.erase(n);
      rooms.erase(it);
    }
  }

  // ---- properties ----

  void OnSetProperties(Conn& c, const proto::SetProperties& m) {
    const proto::Operation op = proto::Operation::SetProperties;
    const auto it = rooms.find(c.RoomName);
    if (it == rooms.end()) return Fail(c.Id, op, codes::kNotAllowedNow, "not in a room");
    Room& r = it->second;
    // A member writes the room's properties and its own, never another member's; a watcher only its own.
    if (m.Actor != 0 && m.Actor != c.Actor) return Fail(c.Id, op, codes::kInvalidOperation, "the properties of another member");
    if (m.Actor == 0 && IsWatcher(r, c.Actor, c.PlayerId)) return Fail(c.Id, op, codes::kInvalidOperation, "a watcher does not write the room");
    if (m.Actor != 0 && (m.Listed || m.Open || m.Visible)) return Fail(c.Id, op, codes::kInvalidOperation, "room settings on a member");
    Properties& target = m.Actor == 0 ? r.Props : r.Members[c.Actor].Props;
    if (m.Actor != 0) {
      if (auto bad = MemberRefusal(c, target, m.Props)) return Fail(c.Id, op, codes::kInvalidOperation, *bad);
    }
    for (const auto& [k, want] : m.Expected) {
      const auto cur = target.find(k);
      if (cur == target.end() || cur->second != want) return Fail(c.Id, op, codes::kStaleValue, "property \"" + k + "\" has changed");
    }
    for (const auto& k : m.ExpectedAbsent) {
      if (target.count(k)) return Fail(c.Id, op, codes::kStaleValue, "property \"" + k + "\" is set already");
    }
    size_t added = 0;
    for (const auto& [k, v] : m.Props) added += target.count(k) ? 0 : 1;
    if (target.size() + added > static_cast<size_t>(limits.MaxProperties)) return Fail(c.Id, op, codes::kLimitReached, "too many properties");
    if (auto bad = CheckProps(m.Props, 0)) return Fail(c.Id, op, codes::kLimitReached, *bad);
    if (m.Listed && m.Listed->size() > static_cast<size_t>(limits.MaxProperties))
      return Fail(c.Id, op, codes::kLimitReached, "too many listed properties");
    size_t grows = 0;
    for (const auto& [k, v] : m.Props) {
      const auto had = target.find(k);
      const size_t before = had == target.end() ? 0 : k.size() + ValueBytes(had->second);
      grows += k.size() + ValueBytes(v) > before ? k.size() + ValueBytes(v) - before : 0;
    }
    if (grows > 0 && PropertyBytes(r) + grows > limits.MaxRoomPropertyBytes)
      return Fail(c.Id, op, codes::kLimitReached, "the room's properties would pass " + std::to_string(limits.MaxRoomPropertyBytes) + " bytes");
    for (const auto& [k, v] : m.Props) target[k] = v;
    if (m.Actor == 0) {
      if (m.Listed) r.Listed = *m.Listed;
      if (m.Open) r.IsOpen = *m.Open;
      if (m.Visible) r.IsVisible = *m.Visible;
    }
    SendAll(r, proto::PropertiesChanged{m.Actor, c.Actor, m.Props, m.Listed, m.Open, m.Visible});
    if (m.Actor == 0) ListChanged(r);
    if (m.Actor != 0 && m.Props.count(std::string(rooms::kMatchHeaderKey))) MaybeWatch(r);
  }

  // What the room's properties and its members' take.
  static size_t PropertyBytes(const Room& r) {
    const auto bytes = [](const Properties& p) {
      size_t n = 0;
      for (const auto& [k, v] : p) n += k.size() + ValueBytes(v);
      return n;
    };
    size_t n = bytes(r.Props);
    for (const auto& [a, m] : r.Members) n += bytes(m.Props);
    return n;
  }

  // What a member may not write of its own: the commentator's role without the right, and a
  // second declaration of its match (a player declares the match it plays once: the settlement
  // holds it to that).
  std::optional<std::string> MemberRefusal(const Conn& c, const Properties& mine, const Properties& written) const {
    // The commentator's role is the account's right, whatever the client shows or sends.
    if (const auto role = written.find(std::string(rooms::kRoleKey)); role != written.end() && !c.MayComment) {
      const auto* text = std::get_if<std::string>(&role->second);
      if (text && *text == rooms::kCommentatorRole) return "commenting a match needs the commentator's right";
    }
    const auto it = written.find(std::string(rooms::kMatchHeaderKey));
    if (it == written.end()) return std::nullopt;
    if (c.Actor < 1 || c.Actor > proto::kSlots) return "only a player of the match declares its match";
    if (!std::holds_alternative<std::string>(it->second)) return "a match header is text";
    const auto had = mine.find(it->first);
    if (had != mine.end() && had->second != it->second) return "the match this player plays is declared already";
    return std::nullopt;
  }

  // Once both players declared their match, the watcher follows it from the first step.
  void MaybeWatch(Room& r) {
    if (r.Declared) return;
    MatchStart start;
    start.Room = r.Name;
    for (int32_t a = 1; a <= proto::kSlots; ++a) {
      const auto m = r.Members.find(a);
      if (m == r.Members.end()) return;
      const auto h = m->second.Props.find(std::string(rooms::kMatchHeaderKey));
      if (h == m->second.Props.end()) return;
      start.Players[static_cast<size_t>(a - 1)] = m->second.PlayerId;
      start.Headers[static_cast<size_t>(a - 1)] = std::get<std::string>(h->second);
    }
    r.Declared = true;
    ElectMaster(r);
    ScheduleEnd(r, start.Headers);
    if (!watcher) return;
    // Under the exclusive hold: no step is confirmed meanwhile, so the log and the feed meet.
    r.Watched = true;
    watcher->Started(start, r.Relay->Log());
  }

  // The match's end by the server's clock: its declared deadline from the relay's start (an
  // end-match), or a deadline outside the room (a time-out), whichever comes first.
  void ScheduleEnd(Room& r, const std::array<std::string, proto::kSlots>& headers) {
    if (headers[0] != headers[1]) return;
    int64_t at = -1;
    uint16_t command = 0;
    if (limits.MatchDeadlineMs && limits.Commands.EndMatch != 0)
      if (const std::optional<int64_t> length = limits.MatchDeadlineMs(headers[0])) {
        const int64_t from = r.Relay->Started() ? r.Relay->StartedAt() : now;
        at = from + std::max<int64_t>(0, *length) + limits.DeadlineGraceMs;
        command = limits.Commands.EndMatch;
      }
    if (limits.MatchEndsInMs && limits.Commands.TimeOut != 0)
      if (const std::optional<int64_t> left = limits.MatchEndsInMs(r.Name)) {
        const int64_t outside = now + std::max<int64_t>(0, *left);
        if (at < 0 || outside < at) at = outside, command = limits.Commands.TimeOut;
      }
    if (at < 0) return;
    r.EndsAt = at;
    r.EndCommand = command;
    endings.insert({r.EndsAt, r.Name});
  }

  // Ends the matches whose deadline has come: the end goes in the next step, confirmed now.
  void EndDue() {
    while (!endings.empty() && endings.begin()->first <= now) {
      const auto [at, name] = *endings.begin();
      endings.erase(endings.begin());
      const auto it = rooms.find(name);
      if (it == rooms.end() || it->second.EndsAt != at) continue;  // gone, or another room of the name
      Room& r = it->second;
      r.EndsAt = -1;
      const uint16_t n = r.EndCommand;
      dflog::Info("rooms: the match of room \"" + r.Name + "\" reached its deadline at step " + std::to_string(r.Relay->NextStep()) +
                  (n == limits.Commands.TimeOut ? " (a time-out)" : ""));
      r.Relay->EndNow({static_cast<uint8_t>(n & 0xff), static_cast<uint8_t>(n >> 8)});
      ++stats.EndedAtDeadline;
      Relay(r);
    }
  }

  // ---- lockstep ----

  void OnInput(Conn& c, proto::SendInput& m) {
    const auto it = rooms.find(c.RoomName);
    if (it == rooms.end() || c.Actor < 1 || c.Actor > proto::kSlots) return;  // watchers have no slot
    Room& r = it->second;
    // Judged first, the whole message: junk anywhere in it closes the sender, nothing of it kept.
    std::string why, removed;
    {
      proto::SlotStep first{m.Input, m.Flags, std::move(m.Payload)};
      for (size_t i = 0; i <= m.Then.size(); ++i) {
        proto::SlotStep& input = i == 0 ? first : m.Then[i - 1];
        switch (JudgeInput(limits.Commands, m.Step + static_cast<int32_t>(i), input, why)) {
          case InputVerdict::Junk: return Drop(c.Id, why);
          case InputVerdict::CommandRemoved: removed = why; break;
          case InputVerdict::Taken: break;
        }
      }
      m.Input = first.Input;
      m.Flags = first.Flags;
      m.Payload = std::move(first.Payload);
    }
    if (!removed.empty()) Fail(c.Id, proto::Operation::Input, codes::kInvalidOperation, removed);
    for (size_t i = 0; i < m.Checksums.size(); ++i) Check(r, c.Actor - 1, m.ChecksumsFrom + static_cast<int32_t>(i), m.Checksums[i]);
    // The message's first input, then the ones for the steps after it; the steps they
    // complete are confirmed together.
    for (size_t i = 0; i <= m.Then.size(); ++i) {
      const int32_t step = m.Step + static_cast<int32_t>(i);
      proto::SlotStep input = i == 0 ? proto::SlotStep{m.Input, m.Flags, std::move(m.Payload)} : std::move(m.Then[i - 1]);
      switch (r.Relay->Add(c.Actor - 1, step, std::move(input))) {
        case LockstepRelay::InputResult::Late:
        case LockstepRelay::InputResult::Carried: ++stats.InputsLate; break;
        case LockstepRelay::InputResult::TooFarAhead:
          Relay(r);
          return Fail(c.Id, proto::Operation::Input, codes::kLimitReached, "step " + std::to_string(step) + " is too far ahead");
        case LockstepRelay::InputResult::LogFull:
          Relay(r);
          return Fail(c.Id, proto::Operation::Input, codes::kLimitReached, "the match is longer than the server keeps");
        default: break;
      }
    }
    Relay(r);
  }

  void Relay(Room& r) {
    std::vector<proto::ConfirmedStep> steps;
    int64_t timedOut = 0;
    const int32_t first = r.Relay->Confirm(now, steps, timedOut);
    if (steps.empty()) return;
    stats.StepsTimedOut += timedOut;
    Reschedule(r);
    stats.StepsConfirmed += static_cast<int64_t>(steps.size());
    if (observer) observer(r.Name, first, steps.size());
    if (r.Watched && watcher) watcher->Confirmed(r.Name, first, steps);
    SendAll(r, proto::Steps{first, std::move(steps)});
  }

  void OnChecksum(Conn& c, const proto::SendChecksum& m) {
    const auto it = rooms.find(c.RoomName);
    if (it == rooms.end() || c.Actor < 1 || c.Actor > proto::kSlots) return;
    Check(it->second, c.Actor - 1, m.Step, m.Checksum);
  }

  // A slot's checksum of a step: a mismatch with the other slot's is reported to the whole room.
  void Check(Room& r, int slot, int32_t step, uint64_t checksum) {
    if (const auto bad = r.Relay->AddChecksum(slot, step, checksum)) {
      ++stats.Desyncs;
      dflog::Warning("rooms: room \"" + r.Name + "\" desynchronised at step " + std::to_string(bad->Step));
      // The watcher replays the match and says whose checksum is wrong; a peer's word alone ends nothing.
      if (r.Watched && watcher) return watcher->Mismatch(r.Name, bad->Step, bad->Checksums);
      SendAll(r, proto::Desync{bad->Step, bad->Checksums});
    }
  }

  // ---- connections ----

  void Refill(Conn& c) {
    const double rate = limits.MessagesPerSecond;
    c.Tokens = std::min(rate, c.Tokens + static_cast<double>(now - c.RefilledAt) * rate / 1000.0);
    c.RefilledAt = now;
  }
  bool Admit(Conn& c) {
    Refill(c);
    if (c.Tokens >= 1) {
      c.Tokens -= 1;
      return true;
    }
    return false;
  }

  // Refused, not closed: a burst costs the messages past the limit, once noticed a second.
  void OverRate(Conn& c) {
    if (now - c.LastLimitNotice < 1000) return;
    c.LastLimitNotice = now;
    Fail(c.Id, proto::Operation::Input, codes::kLimitReached, "more than " + std::to_string(limits.MessagesPerSecond) + " messages a second");
  }

  void OnHello(Conn& c, const proto::Hello& m) {
    if (m.UserId.empty() || m.UserId.size() > limits.MaxNameBytes)
      return Drop(c.Id, "a player id of " + std::to_string(m.UserId.size()) + " bytes", rooms::DisconnectCause::AuthTicketExpired,
                  codes::kInvalidAuthentication);
    c.Stage = Conn::Phase::Checking;
    const ConnId id = c.Id;
    check(m.UserId, m.Token, [this, id](std::optional<Verified> who) {
      const auto it = conns.find(id);
      if (it == conns.end() || it->second.Stage != Conn::Phase::Checking) return;
      if (!who) return Drop(id, "the session token was refused", rooms::DisconnectCause::AuthTicketExpired, codes::kInvalidAuthentication);
      // Who the connection is comes from the token alone, never from the text it said.
      it->second.PlayerId = who->PlayerId;
      it->second.UserId = who->Name;
      it->second.MayComment = who->MayComment;
      it->second.Stage = Conn::Phase::Ready;
      greeting.erase({it->second.OpenedAt, id});
      Send(id, proto::Welcome{limits.Region, Time()});
    });
  }

  void OnFindFriends(Conn& c, const proto::FindFriends& m) {
    proto::FriendList list;
    for (const std::string& id : m.Ids) {
      proto::FriendInfo f{id, false, {}};
      for (const auto& [cid, other] : conns)
        if (other.Stage == Conn::Phase::Ready && other.UserId == id) {
          f.Online = true;
          if (const auto r = rooms.find(other.RoomName); r != rooms.end() && r->second.IsVisible) f.Room = r->first;
        }
      list.Friends.push_back(std::move(f));
    }
    Send(c.Id, list);
  }

  void Dispatch(Conn& c, proto::Message& msg) {
    if (c.Stage != Conn::Phase::Ready) {
      if (c.Stage == Conn::Phase::New && std::holds_alternative<proto::Hello>(msg)) return OnHello(c, std::get<proto::Hello>(msg));
      return Drop(c.Id, c.Stage == Conn::Phase::New ? "the first message must be the hello" : "a message before the token was checked");
    }
    std::visit(
        [&](auto& m) {
          using T = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<T, proto::JoinLobby>) OnJoinLobby(c, m);
          else if constexpr (std::is_same_v<T, proto::LeaveLobby>) {
            c.Lobby.reset();
            Send(c.Id, proto::LobbyLeft{});
          } else if constexpr (std::is_same_v<T, proto::EnterRoom>) OnEnter(c, m);
          else if constexpr (std::is_same_v<T, proto::JoinRandom>) OnJoinRandom(c, m);
          else if constexpr (std::is_same_v<T, proto::LeaveRoom>) {
            if (c.RoomName.empty()) return Fail(c.Id, proto::Operation::Leave, codes::kNotAllowedNow, "not in a room");
            LeaveRoom(c, m.BecomeInactive);
            Send(c.Id, proto::Left{});
          } else if constexpr (std::is_same_v<T, proto::SetProperties>) OnSetProperties(c, m);
          else if constexpr (std::is_same_v<T, proto::FindFriends>) OnFindFriends(c, m);
          else if constexpr (std::is_same_v<T, proto::SendInput>) OnInput(c, m);
          else if constexpr (std::is_same_v<T, proto::SendChecksum>) OnChecksum(c, m);
          else if constexpr (std::is_same_v<T, proto::Ping>) Send(c.Id, proto::Pong{m.ClientTime, Time()});
          else Drop(c.Id, "a second hello");
        },
        msg);
  }

  void Lost(ConnId id, bool keepPlace) {
    const auto it = conns.find(id);
    if (it == conns.end()) return;
    Conn& c = it->second;
    if (!c.RoomName.empty()) LeaveRoom(c, keepPlace);
    greeting.erase({c.OpenedAt, id});
    if (auto n = connectionsFrom.find(c.Address); n != connectionsFrom.end() && --n->second <= 0) connectionsFrom.erase(n);
    conns.erase(it);
  }
};

RoomService::RoomService(Limits limits, Outbox& out, TokenCheck check)
    : s_(std::make_unique<State>(std::move(limits), out, std::move(check))) {}
RoomService::~RoomService() = default;

void RoomService::Open(ConnId conn, int64_t nowMs, const std::string& address) {
  s_->now = nowMs;
  Conn& c = s_->conns[conn];
  c.Id = conn;
  c.Address = address;
  c.OpenedAt = nowMs;
  c.Tokens = s_->limits.MessagesPerSecond;
  c.RefilledAt = nowMs;
  s_->greeting.insert({nowMs, conn});
  if (!address.empty() && ++s_->connectionsFrom[address] > s_->limits.MaxConnectionsPerAddress)
    s_->Drop(conn, "more than " + std::to_string(s_->limits.MaxConnectionsPerAddress) + " connections from one address",
             rooms::DisconnectCause::ServerLogic, codes::kLimitReached);
}

void RoomService::Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs) { Receive(conn, proto::Decode(bytes), nowMs); }

void RoomService::Receive(ConnId conn, proto::Decoded d, int64_t nowMs) {
  s_->now = nowMs;
  const auto it = s_->conns.find(conn);
  if (it == s_->conns.end()) return;
  Conn& c = it->second;
  ++s_->stats.MessagesReceived;
  if (!d.Value) return s_->Drop(conn, d.Error);
  if (!proto::FromClient(*d.Value)) return s_->Drop(conn, "a server message from a client");
  if (!s_->Admit(c)) return s_->OverRate(c);
  s_->Dispatch(c, *d.Value);
}

bool RoomService::AdmitPing(ConnId conn, int64_t nowMs) {
  const auto it = s_->conns.find(conn);
  if (it == s_->conns.end()) return false;
  State::now = nowMs;
  ++s_->stats.MessagesReceived;
  if (s_->Admit(it->second)) return true;
  s_->OverRate(it->second);
  return false;
}

bool RoomService::IsLockstep(const proto::Decoded& d) {
  return d.Value && (std::holds_alternative<proto::SendInput>(*d.Value) || std::holds_alternative<proto::SendChecksum>(*d.Value));
}

bool RoomService::ReceiveLockstep(ConnId conn, proto::Decoded& d, int64_t nowMs) {
  if (!IsLockstep(d)) return false;
  // Only finding: the maps change under the exclusive hold alone.
  const auto it = s_->conns.find(conn);
  if (it == s_->conns.end()) return false;
  Conn& c = it->second;
  if (c.Stage != Conn::Phase::Ready || c.Actor < 1 || c.Actor > proto::kSlots || c.RoomName.empty()) return false;
  const auto room = s_->rooms.find(c.RoomName);
  if (room == s_->rooms.end() || !room->second.Relay->Started()) return false;
  // Inputs with a command (a few a turn) are judged under the exclusive hold: they may close their sender.
  if (const auto* in = std::get_if<proto::SendInput>(&*d.Value)) {
    const auto plain = [](const proto::SlotStep& s) { return s.Payload.empty() && (s.Flags & proto::kFlagCommand) == 0; };
    if (!plain({in->Input, in->Flags, {}}) || !in->Payload.empty()) return false;
    for (const auto& s : in->Then)
      if (!plain(s)) return false;
  }
  State::now = nowMs;
  std::lock_guard lock(room->second.Lockstep);
  // The connection's own state, changed only on its own thread; a refusal and its notice go the whole way.
  s_->Refill(c);
  if (c.Tokens < 1) return false;
  c.Tokens -= 1;
  ++s_->stats.MessagesReceived;
  s_->Dispatch(c, *d.Value);
  return true;
}

void RoomService::Closed(ConnId conn, int64_t nowMs) {
  s_->now = nowMs;
  s_->Lost(conn, true);
}

void RoomService::Tick(int64_t nowMs) {
  s_->now = nowMs;
  std::vector<ConnId> late;
  for (const auto& [openedAt, id] : s_->greeting) {
    if (nowMs - openedAt < s_->limits.HelloTimeoutMs) break;
    late.push_back(id);
  }
  for (ConnId id : late) s_->Drop(id, "no hello in time");
  std::vector<Room*> dueNow;
  {
    std::lock_guard lock(s_->dueMutex);
    for (const auto& [at, room] : s_->due) {
      if (at > nowMs) break;
      dueNow.push_back(room);
    }
    for (Room* r : dueNow) s_->Unschedule(*r);
  }
  for (Room* r : dueNow) {
    if (r->Relay->Deadline() <= nowMs) s_->Relay(*r);
    s_->Reschedule(*r);  // at its deadline now, if it was filed early
  }
  s_->EndDue();
  const std::vector<std::string> unsettled(s_->unsettled.begin(), s_->unsettled.end());
  for (const std::string& name : unsettled) {
    const auto it = s_->rooms.find(name);
    if (it == s_->rooms.end()) {
      s_->unsettled.erase(name);
      continue;
    }
    s_->SweepRoom(it);
    const auto still = s_->rooms.find(name);
    if (still == s_->rooms.end()) continue;
    const Room& r = still->second;
    if (r.ActiveCount() > 0 && r.ActiveCount() == static_cast<int32_t>(r.Members.size())) s_->unsettled.erase(name);
  }
}

int32_t RoomService::ServerTime(int64_t nowMs) const {
  return static_cast<int32_t>(static_cast<uint32_t>(nowMs + s_->limits.ClockOffsetMs));
}
size_t RoomService::RoomCount() const { return s_->rooms.size(); }
size_t RoomService::ConnectionCount() const { return s_->conns.size(); }
ServiceStats RoomService::Stats() const {
  const State::Counters& c = s_->stats;
  return {c.StepsConfirmed, c.InputsLate, c.StepsTimedOut, c.EndedAtDeadline, c.Desyncs, c.ConnectionsClosed, c.MessagesReceived, c.MessagesSent};
}
void RoomService::SetStepObserver(StepObserver observer) { s_->observer = std::move(observer); }
void RoomService::SetMatchWatcher(MatchWatcher* watcher) { s_->watcher = watcher; }

void RoomService::TellDesynced(const std::string& room, int slot, int32_t step, const std::array<uint64_t, proto::kSlots>& checksums) {
  const auto it = s_->rooms.find(room);
  if (it == s_->rooms.end()) return;
  const auto m = it->second.Members.find(slot + 1);
  if (m == it->second.Members.end() || !m->second.Active()) return;
  s_->Send(m->second.Conn, proto::Desync{step, checksums});
}

size_t RoomService::ApproxBytes() const {
  size_t n = 0;
  const auto props = [](const Properties& p) {
    size_t b = 0;
    for (const auto& [k, v] : p) b += k.size() + ValueBytes(v) + 64;
    return b;
  };
  for (const auto& [name, r] : s_->rooms) {
    n += sizeof(Room) + name.size() + props(r.Props) + sizeof(LockstepRelay);
    n += r.Relay->Log().Bytes();
    for (const auto& [a, m] : r.Members) n += sizeof(Member) + m.UserId.size() + props(m.Props) + 64;
  }
  return n;
}

std::optional<std::array<int64_t, proto::kSlots>> RoomService::SlotPlayers(const std::string& room) const {
  const auto it = s_->rooms.find(room);
  if (it == s_->rooms.end()) return std::nullopt;
  std::array<int64_t, proto::kSlots> out{};
  for (size_t k = 0; k < out.size(); ++k)
    if (const auto m = it->second.Members.find(static_cast<int32_t>(k) + 1); m != it->second.Members.end()) out[k] = m->second.PlayerId;
  return out;
}

bool RoomService::MatchDeclared(const std::string& room) const {
  const auto it = s_->rooms.find(room);
  return it != s_->rooms.end() && it->second.Declared;
}

int32_t RoomService::ConfirmedSteps(const std::string& room) const {
  const auto it = s_->rooms.find(room);
  return it == s_->rooms.end() ? 0 : it->second.Relay->NextStep();
}

}  // namespace roomsrv
