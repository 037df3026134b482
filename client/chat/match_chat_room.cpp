/*
 * Runs a two-player chat room over one network object that Update polls and, after a failure,
 * reopens. Update drains events into Take, which admits the opponent, hands reliable messages to
 * Received and sends failures to Retry. Retry drops the network and sets a wait that Update counts
 * down before calling Open again. A nonzero peer_ marks the opponent as connected; sending and
 * receiving both depend on it.
 */
#include "client/chat/match_chat_room.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/services/localized_text.h"
#include "platform/log/log.h"

namespace {

using Json = nlohmann::json;

std::string Message(const std::string& sender, const std::string& type, const std::string& data, bool fromServer) {
  return Json{{"sender", sender}, {"type", type}, {"data", data}, {"target", ""}, {"fromServer", fromServer}}.dump();
}

}  // namespace

MatchChatRoom::MatchChatRoom(std::unique_ptr<rtc::NetworkFactory> factory, rtc::NetworkSettings settings, std::string roomName,
                             bool host, std::string localName, std::string opponent)
    : factory_(std::move(factory)),
      settings_(std::move(settings)),
      room_(RoomNameFor(roomName)),
      local_(std::move(localName)),
      opponent_(std::move(opponent)),
      host_(host) {
  // Opening calls no callback, and events are handled only in Update, so callbacks set right after
  // construction miss nothing.
  Open();
}

MatchChatRoom::~MatchChatRoom() {
  if (network_) network_->Dispose();
}

void MatchChatRoom::Open() {
  ++attempts_;
  network_ = factory_ ? factory_->CreateBasicNetwork(settings_) : nullptr;
  if (!network_) return;
  if (host_) network_->StartServer(room_);
  else network_->Connect(room_);
}

void MatchChatRoom::Retry() {
  if (network_) network_->Dispose();
  network_.reset();
  peer_ = 0;
  // Once the attempts are used up no new wait is set, so Update finds retryWait_ at or below zero
  // and opens nothing more.
  if (attempts_ >= kMaxJoinAttempts) {
    dflog::Warning("match chat: no room after " + std::to_string(attempts_) + " attempts");
    if (onState) onState(Localize("Ui.MatchChatNotAvailable"));
    return;
  }
  // Successive failures wait 1, 2, 4, 8 and then 8 seconds each time.
  retryWait_ = retryPause_;
  retryPause_ = std::min(retryPause_ * 2, kLastRetrySeconds);
}

void MatchChatRoom::Update(double dt) {
  if (!network_) {
    if (retryWait_ <= 0) return;
    retryWait_ -= dt;
    if (retryWait_ <= 0) Open();
    return;
  }
  network_->Update();
  // Take can reset network_ through Retry, so the loop and the flush after it test the pointer
  // again.
  rtc::NetworkEvent e;
  while (network_ && network_->Dequeue(e)) Take(e);
  if (network_) network_->Flush();
}

void MatchChatRoom::Take(const rtc::NetworkEvent& e) {
  switch (e.Type) {
    case rtc::NetEventType::NewConnection:
      // Only the match's two players share its room.
      if (e.PeerName != opponent_) {
        dflog::Warning("match chat: " + e.PeerName + " is no player of this match");
        if (host_) network_->Disconnect(e.Connection);
        return;
      }
      peer_ = e.Connection;
      peerName_ = e.PeerName;
      retryPause_ = kFirstRetrySeconds;
      if (onState) onState(Localize("Ui.MatchChatConnected"));
      if (onJoined) onJoined();
      return;
    case rtc::NetEventType::Disconnected:
      // The end of any other connection, such as a stranger the host turned away, must not close
      // the chat.
      if (e.Connection != peer_) return;
      peer_ = 0;
      if (onState) onState(Localize("Ui.MatchChatClosed"));
      // The host keeps its network, so the opponent can connect to it again.
      if (!host_) Retry();
      return;
    case rtc::NetEventType::ReliableMessageReceived:
      if (e.Connection == peer_) Received(e.Connection, std::string(e.Bytes.begin(), e.Bytes.end()));
      return;
    case rtc::NetEventType::ServerInitFailed:
    case rtc::NetEventType::ConnectionFailed:
    case rtc::NetEventType::FatalError:
      dflog::Info("match chat: " + e.Info);
      return Retry();
    default:
      return;
  }
}

void MatchChatRoom::Received(rtc::ConnectionId, const std::string& text) {
  const Json m = Json::parse(text, nullptr, false);
  if (!m.is_object() || !m.contains("type") || !m["type"].is_string() || !m.contains("data") || !m["data"].is_string()) return;
  if (m["type"] != "Public") return;
  const std::string data = m["data"].get<std::string>();
  // This is 800 bytes, the same limit SendPublic puts on a record before wrapping it.
  if (data.size() > kMaxText * 4) return;
  // The sender is the verified player of the connection, whatever the message says.
  if (onPublic) onPublic(peerName_, data);
}

bool MatchChatRoom::SendPublic(const std::string& record) {
  if (!network_ || !peer_ || record.size() > kMaxText * 4) return false;
  const std::string m = Message(local_, "Public", record, host_);
  return network_->SendData(peer_, {reinterpret_cast<const uint8_t*>(m.data()), m.size()}, true);
}
