#include "client/chat/rtc_chat_room.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace {

using Json = nlohmann::json;

std::string Text(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first `max` characters of a UTF-8 text.
std::string CutToChars(const std::string& s, size_t max) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == max) return s.substr(0, i);
  return s;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

RtcChatRoom::RtcChatRoom(std::unique_ptr<rtc::NetworkFactory> factory, rtc::NetworkSettings settings, Setting setting,
                         std::string country)
    : factory_(std::move(factory)), settings_(std::move(settings)), setting_(std::move(setting)), country_(std::move(country)) {}

RtcChatRoom::~RtcChatRoom() {
  if (network_) network_->Dispose();
}

const std::string& RtcChatRoom::Self() const {
  static const std::string none;
  return network_ ? network_->LocalName() : none;
}

void RtcChatRoom::Join() {
  wanted_ = true;
  if (network_) return;
  forbidden_ = false;
  network_ = factory_ ? factory_->CreateBasicNetwork(settings_) : nullptr;
  if (!network_) {
    dflog::Warning("chat room " + setting_.RoomName + ": no network");
    return Reset();
  }
  network_->Connect(setting_.RoomName);
}

void RtcChatRoom::Leave() {
  wanted_ = false;
  Reset();
}

void RtcChatRoom::Reset() {
  if (network_) network_->Dispose();
  network_.reset();
  connected_ = false;
  added_ = false;
  const bool hadPlayers = !online_.empty();
  online_.clear();
  if (hadPlayers && onPlayerListRefreshed) onPlayerListRefreshed();
  if (!wanted_) return;
  retryWait_ = retryPause_;
  retryPause_ = std::min(retryPause_ * 2, kLastRetrySeconds);
}

void RtcChatRoom::Update(double dt) {
  if (!network_) {
    if (!wanted_ || retryWait_ <= 0) return;
    retryWait_ -= dt;
    if (retryWait_ <= 0) Join();
    return;
  }
  if (connected_ && !added_ && (addWait_ -= dt) <= 0) {
    added_ = true;
    Send("AddPlayer", Json{{"id", ""}, {"username", Self()}, {"country", country_}, {"isMaster", false}}.dump(), "");
    if (onListed) onListed();
    if (!network_) return;
  }
  network_->Update();
  rtc::NetworkEvent e;
  while (network_ && network_->Dequeue(e)) Take(e);
  if (network_) network_->Flush();
}

void RtcChatRoom::Take(const rtc::NetworkEvent& e) {
  switch (e.Type) {
    case rtc::NetEventType::NewConnection:
      if (e.Connection != rtc::kHostConnection) return;
      // These rooms are the relay's own: a player hosting one would read everyone's records.
      if (e.PeerId != 0) {
        dflog::Warning("chat room " + setting_.RoomName + ": hosted by a player, left");
        return Reset();
      }
      connected_ = true;
      retryPause_ = kFirstRetrySeconds;
      addWait_ = kAddPlayerDelaySeconds;
      return;
    case rtc::NetEventType::ReliableMessageReceived:
      if (e.Connection == rtc::kHostConnection) Received(std::string(e.Bytes.begin(), e.Bytes.end()));
      return;
    case rtc::NetEventType::Disconnected:
      if (e.Connection == rtc::kHostConnection) Reset();
      return;
    case rtc::NetEventType::ConnectionFailed:
    case rtc::NetEventType::ServerInitFailed:
    case rtc::NetEventType::FatalError:
      dflog::Info("chat room " + setting_.RoomName + ": " + e.Info);
      Reset();
      // Asking again changes nothing until the player joins the league or tournament.
      if (e.Forbidden) forbidden_ = true, retryWait_ = 0, retryPause_ = kFirstRetrySeconds;
      return;
    default:
      return;
  }
}

void RtcChatRoom::Received(const std::string& text) {
  const Json m = Json::parse(text, nullptr, false);
  if (!m.is_object()) return;
  const std::string type = Text(m, "type"), sender = Text(m, "sender");
  const Json data = Json::parse(Text(m, "data"), nullptr, false);
  if (type == "GetOnlinePlayers") {
    if (!data.is_object() || !data.contains("players") || !data["players"].is_array()) return;
    online_.clear();
    for (const Json& p : data["players"]) {
      if (!p.is_object() || (p.contains("isMaster") && p["isMaster"].is_boolean() && p["isMaster"].get<bool>())) continue;
      Player player{Text(p, "id"), Text(p, "username"), Text(p, "country")};
      if (player.username.empty() || player.username == Self()) continue;
      online_.push_back(std::move(player));
    }
    if (onPlayerListRefreshed) onPlayerListRefreshed();
  } else if (type == "GetMessageHistories") {
    if (historyLoaded_ || !data.is_object() || !data.contains("messagesData") || !data["messagesData"].is_array()) return;
    history_.clear();
    for (const Json& kept : data["messagesData"]) {
      if (!kept.is_object()) continue;
      const Json line = Json::parse(Text(kept, "data"), nullptr, false);
      if (line.is_object()) Show({Text(kept, "sender"), Text(line, "message")}, true);
    }
    historyLoaded_ = true;
    std::deque<Line> pending;
    pending.swap(pending_);
    for (const Line& l : pending)
      if (l.sender != Self()) Show(l, true);
  } else if (type == "Public") {
    if (!data.is_object()) return;
    Line line{sender, Text(data, "message")};
    if (setting_.SavePublicMessageHistory && !historyLoaded_) {
      if (pending_.size() < kMaxPending) pending_.push_back(std::move(line));
    } else if (line.sender != Self()) {
      Show(line, true);
    }
  } else if (type == "Private") {
    const std::string target = Text(m, "target");
    if (!onPrivate || Self().empty()) return;
    if (target == Self()) onPrivate(sender, Text(m, "data"), sender);
    else if (sender == Self()) {
      const auto sent = std::find(unanswered_.begin(), unanswered_.end(), std::pair{target, Text(m, "data")});
      if (sent != unanswered_.end()) unanswered_.erase(sent);
      onPrivate(sender, Text(m, "data"), target);
    }
  } else if (type == "PrivateRefused") {
    const std::string target = Text(m, "target");
    std::string record;
    const auto sent = std::find_if(unanswered_.begin(), unanswered_.end(), [&](const auto& u) { return u.first == target; });
    if (sent != unanswered_.end()) {
      record = sent->second;
      unanswered_.erase(sent);
    }
    if (onPrivateRefused) onPrivateRefused(target, record, Text(m, "data"));
  }
}

void RtcChatRoom::Show(const Line& line, bool save) {
  if (save && setting_.SavePublicMessageHistory) {
    while (!history_.empty() && history_.size() >= setting_.MaxMessageHistoriesSaved) {
      dflog::Debug("Reduce saved public message");
      history_.pop_front();
    }
    if (setting_.MaxMessageHistoriesSaved > 0) history_.push_back(line);
  }
  if (onPublic) onPublic(line);
}

bool RtcChatRoom::IsUserOnline(const std::string& username) const {
  return std::any_of(online_.begin(), online_.end(), [&](const Player& p) { return p.username == username; });
}

bool RtcChatRoom::Send(const std::string& type, const std::string& data, const std::string& target) {
  if (!network_ || !connected_) return false;
  const std::string m = Json{{"sender", Self()}, {"type", type}, {"data", data}, {"target", target}, {"fromServer", false}}.dump();
  return network_->SendData(rtc::kHostConnection, {reinterpret_cast<const uint8_t*>(m.data()), m.size()}, true);
}

bool RtcChatRoom::SendPublic(const std::string& text) {
  const std::string said = CutToChars(Trim(text), kMaxTextLength);
  if (said.empty() || !connected_) return false;
  if (!Send("Public", Json{{"message", said}}.dump(), "")) return false;
  Show({Self(), said}, true);
  return true;
}

bool RtcChatRoom::SendPrivateMessage(const std::string& target, const std::string& record) {
  if (!IsUserOnline(target) || !Send("Private", record, target)) return false;
  if (unanswered_.size() >= kMaxPending) unanswered_.pop_front();
  unanswered_.emplace_back(target, record);
  return true;
}
