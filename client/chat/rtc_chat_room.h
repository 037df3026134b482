#pragma once
// A chat room on the basic network: the global room (who is online, public lines
// with the history a newcomer is handed, the private records of the text chat),
// a league's or a tournament's. The relay hosts these rooms itself and writes
// every sender as the player it verified, so a client takes messages from its
// host alone and only from a host that is the relay. Public lines that come before
// the history are shown after it; a lost room is joined again with a growing pause,
// a room the relay keeps for others (a league's or a tournament's) only when asked again.
// A player puts himself on the room's list a second after the room opened to him.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtc/network.h"

class RtcChatRoom {
 public:
  static constexpr size_t kMaxTextLength = 60;
  static constexpr size_t kMaxPending = 100;
  static constexpr double kFirstRetrySeconds = 1, kLastRetrySeconds = 30;
  static constexpr double kAddPlayerDelaySeconds = 1;
  static constexpr const char* kGlobalRoom = "Global";

  struct Setting {
    std::string RoomName;
    bool SavePublicMessageHistory = true;
    size_t MaxMessageHistoriesSaved = 3;
  };
  struct Player {
    std::string id, username, country;
  };
  struct Line {
    std::string sender, text;
  };

  static std::string LeagueRoom(const std::string& gameId) { return "league-" + gameId; }
  static std::string TournamentRoom(const std::string& label) { return "tournament-" + label; }

  // `country`: what this player's entry in the room's list says.
  RtcChatRoom(std::unique_ptr<rtc::NetworkFactory> factory, rtc::NetworkSettings settings, Setting setting, std::string country);
  ~RtcChatRoom();

  // Join does nothing while in the room or on the way in.
  void Join();
  void Leave();
  // Called once a frame with the frame's seconds.
  void Update(double dt);

  bool Connected() const { return connected_; }
  bool InRoom() const { return network_ != nullptr; }
  // The relay refused the room to this player (it is its league's or tournament's
  // players' alone) until the next Join.
  bool Forbidden() const { return forbidden_; }
  const std::string& RoomName() const { return setting_.RoomName; }
  // The others in the room (neither the host nor this player).
  const std::vector<Player>& OnlinePlayers() const { return online_; }
  bool IsUserOnline(const std::string& username) const;
  const std::deque<Line>& History() const { return history_; }

  // The trimmed text, cut to kMaxTextLength characters, shown and sent; false (nothing
  // sent) for an empty text or without a room.
  bool SendPublic(const std::string& text);
  // A chat record for one player; false when it cannot go (no room, the player is not in it).
  // Its own copy comes back through onPrivate once delivered.
  bool SendPrivateMessage(const std::string& target, const std::string& record);

  std::function<void(const Line&)> onPublic;  // every line shown, in order
  // A record for this player, or this player's own copy of one it sent (once the
  // relay delivered it); `conversation` is the other player.
  std::function<void(const std::string& sender, const std::string& record, const std::string& conversation)> onPrivate;
  // A record the relay did not deliver, with why; `record` is empty when it is not known.
  std::function<void(const std::string& target, const std::string& record, const std::string& why)> onPrivateRefused;
  std::function<void()> onPlayerListRefreshed;
  // This player has put himself on the room's list (once a connection to the room).
  std::function<void()> onListed;

 private:
  void Take(const rtc::NetworkEvent& e);
  void Received(const std::string& text);
  void Show(const Line& line, bool save);
  void Reset();
  bool Send(const std::string& type, const std::string& data, const std::string& target);
  const std::string& Self() const;

  std::unique_ptr<rtc::NetworkFactory> factory_;
  rtc::NetworkSettings settings_;
  Setting setting_;
  std::string country_;
  std::unique_ptr<rtc::Network> network_;
  bool connected_ = false, historyLoaded_ = false, wanted_ = false, forbidden_ = false, added_ = false;
  std::vector<Player> online_;
  std::deque<Line> history_, pending_;
  // Private records sent and neither echoed nor refused yet, oldest first (target, record).
  std::deque<std::pair<std::string, std::string>> unanswered_;
  double retryWait_ = 0, retryPause_ = kFirstRetrySeconds, addWait_ = 0;
};
