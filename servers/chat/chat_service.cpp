/*
 * Applies the chat rules to messages of players who have said hello, and keeps all chat state in
 * memory. ChatService forwards its calls to State, which builds on the shared session layer: that
 * layer holds the connections (conns), while OnWelcome, OnRequest and OnLeave here keep accounts,
 * channels, watchers and block lists in step with them. Subscriptions and watches are recorded
 * twice, on the connection and in the shared maps, and both sides must change together. Block
 * lists are consulted wherever one player would hear from or about another. Nothing here locks, so
 * calls must come one at a time.
 */
#include "servers/chat/chat_service.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <set>

#include "platform/chat_protocol/chat_messages.h"
#include "platform/log/log.h"
#include "servers/core/http_message.h"
#include "servers/core/rate_limiter.h"
#include "servers/core/session_service.h"

namespace chatsrv {

namespace proto = chat::proto;

namespace {

// Turns the caller's milliseconds into the limiter's clock type, so rates follow the nowMs passed
// in and not the machine's clock.
server::RateLimiter::Clock::time_point At(int64_t nowMs) {
  return server::RateLimiter::Clock::time_point(std::chrono::milliseconds(nowMs));
}

// A name or text that can be shown and keyed: valid UTF-8 without control characters.
bool Printable(std::string_view s) {
  if (!server::IsValidUtf8(s)) return false;
  // The cast matters where char is signed: bytes of multi-byte characters would be negative there
  // and count as below 0x20. An empty string passes, so callers that need a name check for that
  // themselves.
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A chat connection's own part: what it listens to and whom it watches.
struct ChatConn {
  // The connection's side of Channel::subscribers and, below, of watchers. OnLeave walks both sets
  // to find what to undo, so a name missing here would leave a dead id behind.
  std::set<std::string> channels;
  std::set<std::string> watching;
};

server::SessionLimits SessionLimitsOf(const Limits& l) {
  return {l.ConnectionsPerAccount, l.ConnectionsPerAddress, l.HelloTimeoutMs};
}

}  // namespace

struct ChatService::State : server::SessionService<ChatService::State, proto::Wire, ChatConn> {
  // The session limits are read from l before it is moved into limits. The limiters read the
  // member limits, which therefore has to stay declared before them. They take rates per minute,
  // hence the factor 60: 5 messages a second become 300.
  State(Limits l, Outbox& o, Verifier v)
      : SessionService("chat", SessionLimitsOf(l), o, std::move(v)),
        limits(std::move(l)),
        accountMessages(limits.MessageBurst, limits.MessagesPerSecond * 60),
        addressMessages(limits.AddressMessageBurst, limits.AddressMessagesPerSecond * 60),
        strangers(limits.StrangerPrivateBurst, limits.StrangerPrivatesPerMinute),
        accountBlocks(limits.BlockChangeBurst, limits.BlockChangesPerMinute),
        addressBlocks(limits.AddressBlockChangeBurst, limits.AddressBlockChangesPerMinute) {}

  struct Account {
    int64_t playerId = 0;
    int32_t status = proto::kOnline;
    std::string statusMessage;
    // Lasts as long as the account entry, so it is forgotten when the player's last connection
    // closes.
    std::set<std::string> wroteToMe;  // players whose private messages this one may answer freely
  };
  // bytes is the sum of text and sender sizes over history and must change with it. Ids start at
  // 1, so a client that sends LastId 0 asks for all that is kept.
  struct Channel {
    std::set<ConnId> subscribers;
    std::deque<proto::Entry> history;
    size_t bytes = 0;
    int32_t nextId = 1;
  };

  Limits limits;
  server::RateLimiter accountMessages, addressMessages, strangers, accountBlocks, addressBlocks;
  std::map<std::string, Account> accounts;  // online players, by verified name
  std::map<std::string, Channel> channels;
  // A name may be watched while its player is offline, so keys here need not exist in accounts.
  std::map<std::string, std::set<ConnId>> watchers;  // by watched name
  // A player without blocks has no entry. Lists go when the player's last connection closes.
  std::map<int64_t, std::set<std::string>> blocked;   // by blocker's player id: the names kept from it
  ChatStats stats;

  bool Blocks(int64_t player, const std::string& sender) const {
    const auto it = blocked.find(player);
    return it != blocked.end() && it->second.count(sender);
  }
  // `to` without the connections whose player blocks `sender`.
  std::set<ConnId> Unblocked(const std::set<ConnId>& to, const std::string& sender) const {
    // Looks at the receiver's block list; NotKeptFrom below looks at the acting player's own. Ids
    // no longer in conns are dropped as well.
    std::set<ConnId> open;
    for (ConnId id : to)
      if (const auto it = conns.find(id); it != conns.end() && !Blocks(it->second.playerId, sender)) open.insert(id);
    return open;
  }

  // A request that others hear of: within the account's and the address's rate.
  bool Rate(ConnId id, const Conn& c, uint8_t request, int64_t nowMs, server::RateLimiter& account, server::RateLimiter& address,
            const std::string& what) {
    // The account is asked first, so a request refused here never reaches the limiter that other
    // accounts at the same address share.
    if (!account.Allow("account:" + c.name, At(nowMs))) {
      Fail(id, request, proto::codes::kRateLimited, "too many " + what + " from this account");
      return false;
    }
    if (!address.Allow("address:" + c.address, At(nowMs))) {
      Fail(id, request, proto::codes::kRateLimited, "too many " + what + " from this address");
      return false;
    }
    return true;
  }
  bool Rate(ConnId id, const Conn& c, uint8_t request, int64_t nowMs) {
    return Rate(id, c, request, nowMs, accountMessages, addressMessages, "messages");
  }

  // `name`'s status as `watcher` is told it: an invisible player is offline for everyone,
  // a blocker for those he blocks.
  proto::StatusUpdate StatusFor(const std::string& name, const std::string& watcher) const {
    // Unknown, invisible and blocking players give the same answer, with an empty message, so the
    // watcher can't tell these cases apart.
    const auto a = accounts.find(name);
    if (a == accounts.end() || a->second.status == proto::kInvisible || Blocks(a->second.playerId, watcher))
      return {name, proto::kOffline, {}};
    return {name, a->second.status, a->second.statusMessage};
  }
  void TellStatus(ConnId to, const std::string& name) {
    if (const auto it = conns.find(to); it != conns.end()) Send(to, StatusFor(name, it->second.name));
  }

  // Reads the state as it is now, so callers change accounts first. It also works for a name that
  // has just gone offline.
  void Status(const std::string& name) {
    if (const auto w = watchers.find(name); w != watchers.end())
      for (ConnId id : w->second) TellStatus(id, name);
  }

  void OnWelcome(ConnId id, Conn& c, const proto::Hello& m, bool first) {
    Account& a = accounts[c.name];
    a.playerId = c.playerId;
    // Only the first connection's hello sets the status, so a second device can't undo an
    // invisible one. A value outside 0 to 255 leaves the default, online.
    if (first && m.Status >= 0 && m.Status <= 255) a.status = m.Status;
    const int64_t wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        limits.WallClockOffsetMs;
    Send(id, proto::Welcome{c.name, c.playerId, wallMs});
    if (first) Status(c.name);
  }

  void OnRequest(ConnId id, Conn& c, const proto::Message& m, int64_t nowMs) {
    // A message type without a branch here is ignored without an answer.
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, proto::Subscribe>) OnSubscribe(id, c, x);
          else if constexpr (std::is_same_v<T, proto::Unsubscribe>) OnUnsubscribe(id, c, x);
          else if constexpr (std::is_same_v<T, proto::Publish>) OnPublish(id, c, x, nowMs);
          else if constexpr (std::is_same_v<T, proto::SendPrivate>) OnPrivate(id, c, x, nowMs);
          else if constexpr (std::is_same_v<T, proto::SetStatus>) OnSetStatus(id, c, x);
          else if constexpr (std::is_same_v<T, proto::WatchUsers>) OnWatch(id, c, x);
          else if constexpr (std::is_same_v<T, proto::BlockUsers>) OnBlock(id, c, x, nowMs);
        },
        m);
  }

  // Finds or creates a channel, and returns null when the service is full and every channel has a
  // subscriber. The pointer stays valid while others are added, since map entries don't move.
  Channel* ChannelFor(const std::string& name) {
    if (const auto it = channels.find(name); it != channels.end()) return &it->second;
    if (channels.size() >= limits.MaxChannels) {
      // Room for a new channel: one that nobody listens to goes, with its history.
      const auto idle = std::find_if(channels.begin(), channels.end(), [](const auto& kv) { return kv.second.subscribers.empty(); });
      if (idle == channels.end()) return nullptr;
      // The first idle channel in name order goes, not the oldest or least used.
      channels.erase(idle);
    }
    return &channels[name];
  }

  // The subscribers `forWhom` is told of: not those who block him.
  std::vector<std::string> SubscriberNames(const Channel& ch, const std::string& forWhom) const {
    // The set merges several connections of one player into one name.
    std::set<std::string> names;
    for (ConnId s : ch.subscribers)
      if (const auto it = conns.find(s); it != conns.end() && !Blocks(it->second.playerId, forWhom)) names.insert(it->second.name);
    return {names.begin(), names.end()};
  }
  // `to` without the connections of the players `blocker` keeps himself from.
  std::set<ConnId> NotKeptFrom(const std::set<ConnId>& to, int64_t blocker) const {
    std::set<ConnId> open;
    for (ConnId id : to)
      if (const auto it = conns.find(id); it != conns.end() && !Blocks(blocker, it->second.name)) open.insert(id);
    return open;
  }
  // Each name is judged by itself: a refused one gets a Failed message and a negative Subscribed,
  // and the loop goes on with the next.
  void OnSubscribe(ConnId id, Conn& c, const proto::Subscribe& m) {
    for (const std::string& name : m.Channels) {
      if (name.empty() || name.size() > limits.MaxNameBytes || !Printable(name)) {
        Fail(id, proto::Subscribe::kType, proto::codes::kBadMessage, "a channel name that cannot be used");
        // An over-long name is answered with an empty string instead of being echoed at its full
        // size.
        Send(id, proto::Subscribed{name.size() > limits.MaxNameBytes ? std::string() : name, false, {}});
        continue;
      }
      // Subscribing again to a channel already held passes even at the limit, as it adds nothing.
      if (!c.channels.count(name) && c.channels.size() >= limits.MaxChannelsPerConnection) {
        Fail(id, proto::Subscribe::kType, proto::codes::kTooManyChannels, "too many channels on this connection");
        Send(id, proto::Subscribed{name, false, {}});
        continue;
      }
      Channel* ch = ChannelFor(name);
      if (!ch) {
        Fail(id, proto::Subscribe::kType, proto::codes::kTooManyChannels, "the chat service holds too many channels");
        Send(id, proto::Subscribed{name, false, {}});
        continue;
      }
      // False for a repeated subscription, which gets its answer and history again but is not
      // announced to the others.
      const bool fresh = ch->subscribers.insert(id).second;
      c.channels.insert(name);
      // The list already includes this player, inserted just above. This answer goes out before
      // the history.
      Send(id, proto::Subscribed{name, true, m.PublishSubscribers ? SubscriberNames(*ch, c.name) : std::vector<std::string>{}});
      proto::Messages history{name, {}};
      for (const proto::Entry& e : ch->history)
        if (e.Id > m.LastId && !Blocks(c.playerId, e.Sender)) history.Entries.push_back(e);
      // Blocked senders were filtered out before this count, so they don't use up the requested
      // number. A negative History means all. With 5 entries left and History 2, the first 3 are
      // erased and the newest 2 sent.
      const size_t keep = m.History < 0 ? history.Entries.size() : std::min(history.Entries.size(), static_cast<size_t>(m.History));
      history.Entries.erase(history.Entries.begin(), history.Entries.end() - static_cast<std::ptrdiff_t>(keep));
      if (!history.Entries.empty()) Send(id, history);
      if (fresh) {
        std::set<ConnId> others = NotKeptFrom(ch->subscribers, c.playerId);
        // The newcomer has its own answer and is not told of itself.
        others.erase(id);
        SendAll(others, proto::UserSubscribed{name, c.name});
      }
    }
  }

  void Leave(ConnId id, const Conn& c, const std::string& name) {
    const auto it = channels.find(name);
    if (it == channels.end()) return;
    // Removed before sending, so the leaver isn't told. A channel left empty stays with its
    // history until ChannelFor needs the room. The connection's own set is the caller's to update.
    it->second.subscribers.erase(id);
    SendAll(NotKeptFrom(it->second.subscribers, c.playerId), proto::UserUnsubscribed{name, c.name});
  }

  void OnUnsubscribe(ConnId id, Conn& c, const proto::Unsubscribe& m) {
    for (const std::string& name : m.Channels) {
      // A channel not held is skipped without an answer, so a name given twice is answered once.
      if (!c.channels.erase(name)) continue;
      Leave(id, c, name);
      Send(id, proto::Unsubscribed{name});
    }
  }

  void OnPublish(ConnId id, Conn& c, const proto::Publish& m, int64_t nowMs) {
    if (!c.channels.count(m.Channel))
      return Fail(id, proto::Publish::kType, proto::codes::kNotSubscribed, "publish to a channel not subscribed");
    if (m.Text.empty() || m.Text.size() > limits.MaxTextBytes || !server::IsValidUtf8(m.Text))
      return Fail(id, proto::Publish::kType, proto::codes::kTooLong, "a chat text of " + std::to_string(m.Text.size()) + " bytes");
    // Asked after the checks above, so a malformed message doesn't count against the rate.
    if (!Rate(id, c, proto::Publish::kType, nowMs)) return;
    // The entry exists: this connection is among its subscribers, and ChannelFor drops only
    // channels without any.
    Channel& ch = channels[m.Channel];
    proto::Entry e{ch.nextId++, c.name, c.playerId, m.Text};
    const size_t size = e.Text.size() + e.Sender.size();
    ch.history.push_back(e);
    ch.bytes += size;
    // Drops the oldest until both limits hold. With the default 65536 bytes and entries of 1024
    // bytes, 64 fit and the 65th pushes one out, well before the limit of 100 messages. The size
    // subtracted must be computed as the one added above.
    while (!ch.history.empty() && (ch.history.size() > limits.HistoryMessages || ch.bytes > limits.HistoryBytes)) {
      ch.bytes -= ch.history.front().Text.size() + ch.history.front().Sender.size();
      ch.history.pop_front();
    }
    ++stats.Published;
    // The publisher is a subscriber too and so gets its own message back, with the Id it was
    // given.
    SendAll(Unblocked(ch.subscribers, c.name), proto::Messages{m.Channel, {std::move(e)}});
  }

  void OnPrivate(ConnId id, Conn& c, const proto::SendPrivate& m, int64_t nowMs) {
    if (m.Text.empty() || m.Text.size() > limits.MaxTextBytes || !server::IsValidUtf8(m.Text))
      return Fail(id, proto::SendPrivate::kType, proto::codes::kTooLong, "a private text of " + std::to_string(m.Text.size()) + " bytes");
    const auto target = accounts.find(m.Target);
    // A blocker is not online for the players it blocked: they learn nothing more.
    if (target == accounts.end() || m.Target == c.name || Blocks(target->second.playerId, c.name))
      return Fail(id, proto::SendPrivate::kType, proto::codes::kNoSuchUser, "the player is not online");
    Account& mine = accounts[c.name];
    // Answering a player who wrote first is free; opening a conversation counts.
    if (!mine.wroteToMe.count(m.Target) && !strangers.Allow("account:" + c.name, At(nowMs)))
      return Fail(id, proto::SendPrivate::kType, proto::codes::kStrangerLimit, "too many private messages to new players");
    if (!Rate(id, c, proto::SendPrivate::kType, nowMs)) return;
    Account& theirs = accounts[m.Target];
    // Bounds the memory one player's correspondents can take. Once 1024 names are held, answering
    // a further new writer counts as opening a conversation.
    if (theirs.wroteToMe.size() < 1024) theirs.wroteToMe.insert(c.name);
    ++stats.Privates;
    const proto::PrivateMessage pm{c.name, c.playerId, m.Target, m.Text};
    // To the addressee only, and the echo to the sender's own connections.
    SendAll(ConnectionsOf(theirs.playerId), pm);
    SendAll(ConnectionsOf(c.playerId), pm);
  }

  void OnSetStatus(ConnId id, Conn& c, const proto::SetStatus& m) {
    // An empty message is allowed and clears the old one. Its length shares the limit for names.
    if (m.Status < 0 || m.Status > 255 || m.Message.size() > limits.MaxNameBytes || !Printable(m.Message))
      return Fail(id, proto::SetStatus::kType, proto::codes::kBadMessage, "a status that cannot be used");
    Account& a = accounts[c.name];
    a.status = m.Status;
    a.statusMessage = m.Message;
    Status(c.name);
  }

  void OnWatch(ConnId id, Conn& c, const proto::WatchUsers& m) {
    for (const std::string& name : m.Names) {
      if (name.empty() || name.size() > limits.MaxNameBytes) continue;
      // Watching a name again is allowed at the limit and just reports its status afresh.
      if (!c.watching.count(name) && c.watching.size() >= limits.MaxWatched) {
        Fail(id, proto::WatchUsers::kType, proto::codes::kTooManyChannels, "too many players watched");
        // The remaining names are dropped, while those handled before stay watched.
        break;
      }
      c.watching.insert(name);
      watchers[name].insert(id);
      TellStatus(id, name);
    }
  }

  void OnBlock(ConnId id, Conn& c, const proto::BlockUsers& m, int64_t nowMs) {
    // Charged once for a request, however many names it carries.
    if (!Rate(id, c, proto::BlockUsers::kType, nowMs, accountBlocks, addressBlocks, "block changes")) return;
    // Creates an empty list for a player who had none; it is removed again below if nothing was
    // added.
    std::set<std::string>& mine = blocked[c.playerId];
    std::set<std::string> changed;
    for (const std::string& name : m.Names) {
      if (!m.Blocked) {
        // Only names whose state really changed are collected, so repeating a block or unblock
        // tells nobody.
        if (mine.erase(name)) changed.insert(name);
        continue;
      }
      if (name.empty() || name.size() > limits.MaxNameBytes || name == c.name) continue;
      if (!mine.count(name) && mine.size() >= limits.MaxBlocked) {
        Fail(id, proto::BlockUsers::kType, proto::codes::kTooManyBlocked, "too many players blocked");
        break;
      }
      if (mine.insert(name).second) changed.insert(name);
    }
    if (mine.empty()) blocked.erase(c.playerId);
    // The list must be updated by now, because TellBlocked reads the new state through StatusFor.
    // After a break above, the changes already made are still told.
    if (!changed.empty()) TellBlocked(c, changed, m.Blocked);
  }

  // The players a block changed for see the blocker leave (or, let through again, come
  // back to) every channel they share with him, once for each of his connections there,
  // as they heard him come; those watching him see him go offline (or come back).
  void TellBlocked(const Conn& blocker, const std::set<std::string>& names, bool blockedNow) {
    // TellStatus works out the answer from the changed list: offline for a newly blocked watcher,
    // the real status for one let through again.
    if (const auto w = watchers.find(blocker.name); w != watchers.end())
      for (ConnId id : w->second)
        if (const auto it = conns.find(id); it != conns.end() && names.count(it->second.name)) TellStatus(id, blocker.name);
    for (ConnId b : ConnectionsOf(blocker.playerId)) {
      const auto mine = conns.find(b);
      if (mine == conns.end()) continue;
      for (const std::string& channel : mine->second.channels) {
        const auto ch = channels.find(channel);
        if (ch == channels.end()) continue;
        // Chosen by name and not through NotKeptFrom, which would leave out exactly the newly
        // blocked players who have to be told.
        std::set<ConnId> to;
        for (ConnId s : ch->second.subscribers)
          if (const auto it = conns.find(s); it != conns.end() && names.count(it->second.name)) to.insert(s);
        if (blockedNow) SendAll(to, proto::UserUnsubscribed{channel, blocker.name});
        else SendAll(to, proto::UserSubscribed{channel, blocker.name});
      }
    }
  }

  void OnLeave(ConnId id, const Conn& c, bool last) {
    for (const std::string& w : c.watching)
      if (const auto ws = watchers.find(w); ws != watchers.end()) {
        ws->second.erase(id);
        // Without this, names nobody watches any more would pile up in the map.
        if (ws->second.empty()) watchers.erase(ws);
      }
    // Must come before the block list is erased below: Leave filters by it, and players he blocks
    // have already seen him go.
    for (const std::string& name : c.channels) Leave(id, c, name);
    if (!last) return;
    blocked.erase(c.playerId);
    accounts.erase(c.name);
    // Comes after the account is erased, so that watchers are told he is offline.
    Status(c.name);
  }
};

ChatService::ChatService(Limits limits, Outbox& out, Verifier verify)
    : s_(std::make_unique<State>(std::move(limits), out, std::move(verify))) {}

// Defined here because unique_ptr needs the complete State to destroy it.
ChatService::~ChatService() = default;

void ChatService::Open(ConnId conn, std::string address, int64_t nowMs) { s_->Open(conn, std::move(address), nowMs); }

void ChatService::Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs) { s_->Receive(conn, bytes, nowMs); }

void ChatService::Closed(ConnId conn) { s_->Closed(conn); }

void ChatService::Tick(int64_t nowMs) { s_->Tick(nowMs); }

bool ChatService::Blocks(int64_t player, const std::string& sender) const { return s_->Blocks(player, sender); }

std::set<std::string> ChatService::Blocked(int64_t player) const {
  const auto it = s_->blocked.find(player);
  return it == s_->blocked.end() ? std::set<std::string>() : it->second;
}

size_t ChatService::ChannelCount() const { return s_->channels.size(); }

size_t ChatService::HistoryBytes(const std::string& channel) const {
  const auto it = s_->channels.find(channel);
  return it == s_->channels.end() ? 0 : it->second.bytes;
}

ChatStats ChatService::Stats() const {
  // Refused and ConnectionsClosed are counted by the session layer and filled into the copy.
  ChatStats st = s_->stats;
  st.Refused = s_->Counts().Refused;
  st.ConnectionsClosed = s_->Counts().ConnectionsClosed;
  return st;
}

}  // namespace chatsrv
