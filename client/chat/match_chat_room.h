#pragma once
// The data room of an online match, on the basic network through the signalling
// relay: player 0's phone hosts "match-" + the match's room name, player 1's
// joins it (again, with a growing pause, until the host is there). Messages are
// JSON {"sender","type","data","target","fromServer"}. The host writes every
// sender itself, as the player the relay verified behind the connection (never
// the name a message claims), and takes only the match's other player into the
// room; a client takes messages from its host alone. A public message goes to the
// room; a private one to its target alone.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtc/network.h"

class MatchChatRoom {
 public:
  static constexpr double kFirstRetrySeconds = 1, kLastRetrySeconds = 8;
  static constexpr int kMaxJoinAttempts = 12;
  static constexpr size_t kMaxText = 200;

  // `opponent`: the only player the host lets in.
  MatchChatRoom(std::unique_ptr<rtc::NetworkFactory> factory, rtc::NetworkSettings settings, std::string roomName,
                bool host, std::string localName, std::string opponent);
  ~MatchChatRoom();

  // Called once a frame with the frame's seconds.
  void Update(double dt);
  bool Connected() const { return peer_ != 0; }
  // A chat record (a text line, an emoji) to the room; false when nobody is there.
  bool SendPublic(const std::string& record);

  // What arrives, with the sender the host vouched for.
  std::function<void(const std::string& sender, const std::string& record)> onPublic;
  std::function<void(const std::string& state)> onState;
  // The match's other player is in the room (again, after a drop).
  std::function<void()> onJoined;

  static std::string RoomNameFor(const std::string& matchRoom) { return "match-" + matchRoom; }

 private:
  void Open();
  void Take(const rtc::NetworkEvent& e);
  void Received(rtc::ConnectionId from, const std::string& text);
  void Retry();

  std::unique_ptr<rtc::NetworkFactory> factory_;
  rtc::NetworkSettings settings_;
  std::string room_, local_, opponent_;
  bool host_ = false;
  std::unique_ptr<rtc::Network> network_;
  rtc::ConnectionId peer_ = 0;
  std::string peerName_;
  double retryWait_ = 0, retryPause_ = kFirstRetrySeconds;
  int attempts_ = 0;
};
