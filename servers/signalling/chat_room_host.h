#pragma once
// The host of the chat rooms the relay keeps itself: the global room (who is online,
// public lines with a short history, private records) and the league and
// tournament rooms. No peer can host one of these names, so no player ever sees
// traffic meant for others. Messages are JSON {"sender","type","data","target",
// "fromServer"}; the host writes every sender itself, as the player the relay
// verified behind the connection, forwards a public line to the rest of the room
// and a private record to the connections of its addressee alone (and, once
// delivered, back to its sender's as the sender's own copy). A record that cannot
// be delivered (nobody of that name, the addressee blocks the sender, a limit)
// comes back to its sender as "PrivateRefused" with the reason. A player a listed
// player blocks gets the list without him.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace signalsrv {

struct ChatRoomLimits {
  size_t HistoryKept = 3;        // public lines handed to a newcomer
  size_t MaxPublicChars = 60;    // characters of one public line
  size_t MaxPrivateBytes = 4096; // one private record
  size_t MaxCountryBytes = 64;
  size_t PrivateAddresseesPerMinute = 30;  // different players one account writes to
};

class ChatRoomHost {
 public:
  // The name the host goes by in its own messages and player list.
  static constexpr const char* kHostName = "relay";

  // Whether the relay hosts a room of this name itself.
  static bool Resident(std::string_view room);
  // A league's ("league-<card id>") or a tournament's ("tournament-<id>") room, for its members alone.
  static constexpr std::string_view kLeaguePrefix = "league-", kTournamentPrefix = "tournament-";
  static bool MembersOnly(std::string_view room);

  static constexpr const char* kNotOnline = "the player is not online";
  static constexpr const char* kTooManyAddressees = "too many players written to";

  // The players (by name) a player (by id) keeps from himself: he is not there for them,
  // neither in their player list nor as an addressee.
  using BlockRule = std::function<std::set<std::string>(int64_t blocker)>;

  // `send(connection, text)` reaches one client of the room.
  ChatRoomHost(ChatRoomLimits limits, std::function<void(uint16_t, const std::string&)> send, BlockRule blocks = {});

  // A client's connection opened: it is handed the kept history at once.
  void Joined(uint16_t at, std::string name, int64_t playerId);
  void Left(uint16_t at);
  // False when the message was refused (malformed, claimed to be the host, over a limit).
  bool Received(uint16_t at, std::string_view text, int64_t nowMs);

  // Called about once a second: each client whose list changed since it was last sent
  // (a listed player blocked it since, say) gets it again; the others get nothing.
  void Refresh() { BroadcastPlayers(true); }

  size_t ListedPlayers() const { return listed_.size(); }

 private:
  struct Client {
    std::string name;
    int64_t playerId = 0;
  };
  struct Entry {
    std::string id, username, country;
  };
  struct Addressees {
    int64_t minuteStartMs = 0;
    std::map<std::string, bool> names;
  };

  void BroadcastPlayers(bool onlyChanged = false);
  bool Blocks(int64_t blocker, const std::string& sender) const;
  std::string Envelope(const std::string& sender, const std::string& type, const std::string& data, const std::string& target) const;
  bool MayWriteTo(int64_t playerId, const std::string& target, int64_t nowMs);
  bool Private(uint16_t at, const Client& from, const std::string& target, const std::string& data, int64_t nowMs);

  ChatRoomLimits limits_;
  std::function<void(uint16_t, const std::string&)> send_;
  BlockRule blocks_;
  std::map<uint16_t, Client> clients_;
  std::map<uint16_t, Entry> listed_;
  std::map<uint16_t, size_t> sentLists_;  // a digest of the list each client was sent last
  std::deque<std::string> history_;  // each a whole "Public" message, oldest first
  std::map<int64_t, Addressees> addressees_;
};

}  // namespace signalsrv
