#pragma once
// The room service and its clients in one process without sockets: each
// client's transport hands its messages straight to the service, and both run
// on one fake clock, so time-to-live and time-outs are tested without waiting.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rooms/room_client.h"
#include "servers/room_service/room_service.h"

namespace roomstest {

class LoopRooms : public roomsrv::Outbox {
 public:
  explicit LoopRooms(roomsrv::Limits limits = {})
      : service_(std::move(limits), *this,
                 [this](const std::string& user, const std::string& token, std::function<void(std::optional<roomsrv::Verified>)> done) {
                   if (token.empty() || token != "token-" + user || refusedUsers_.count(user)) return done(std::nullopt);
                   // Each name is an account of its own.
                   const auto id = accounts_.emplace(user, static_cast<int64_t>(accounts_.size()) + 1).first->second;
                   done(roomsrv::Verified{id, user, commentators_.count(user) > 0});
                 }) {}

  class Pipe : public rooms::Transport {
   public:
    explicit Pipe(LoopRooms& loop) : loop_(loop) {}
    ~Pipe() override { Close(); }
    void Open(const rooms::Endpoint&) override {
      id_ = ++loop_.nextId_;
      loop_.pipes_[id_] = this;
      loop_.service_.Open(id_, loop_.now);
      events_.push_back({rooms::TransportEvent::Kind::Opened, {}, {}});
    }
    void Send(std::vector<uint8_t> bytes) override {
      if (id_) loop_.service_.Receive(id_, bytes, loop_.now);
    }
    void Close() override {
      if (!id_) return;
      const roomsrv::ConnId id = id_;
      id_ = 0;
      loop_.pipes_.erase(id);
      loop_.service_.Closed(id, loop_.now);
    }
    void Poll(std::vector<rooms::TransportEvent>& out) override {
      for (auto& e : events_) out.push_back(std::move(e));
      events_.clear();
    }

   private:
    friend class LoopRooms;
    LoopRooms& loop_;
    roomsrv::ConnId id_ = 0;
    std::deque<rooms::TransportEvent> events_;
  };

  void Send(roomsrv::ConnId conn, roomsrv::Shared bytes) override {
    if (auto it = pipes_.find(conn); it != pipes_.end()) it->second->events_.push_back({rooms::TransportEvent::Kind::Message, *bytes, {}});
  }
  void Close(roomsrv::ConnId conn) override {
    const auto it = pipes_.find(conn);
    if (it == pipes_.end()) return;
    Pipe* p = it->second;
    p->id_ = 0;
    pipes_.erase(it);
    p->events_.push_back({rooms::TransportEvent::Kind::Closed, {}, "closed by the server"});
  }

  // A client connected (after Pump) as `user` with that user's valid token.
  std::unique_ptr<rooms::RoomClient> NewClient() {
    return std::make_unique<rooms::RoomClient>([this] { return std::unique_ptr<rooms::Transport>(std::make_unique<Pipe>(*this)); },
                                               [this] { return now; });
  }
  static rooms::ConnectSettings Settings(const std::string& user) {
    rooms::ConnectSettings s;
    s.UserId = user;
    s.Token = "token-" + user;
    return s;
  }
  void Refuse(const std::string& user) { refusedUsers_.insert(user); }
  // The account holds the commentator's right from its next connection.
  void GrantCommentator(const std::string& user) { commentators_.insert(user); }

  // Advances the clock and lets the service and every given client run.
  void Pump(std::initializer_list<rooms::RoomClient*> clients, int64_t advanceMs = 1, int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      now += advanceMs;
      service_.Tick(now);
      for (rooms::RoomClient* c : clients)
        if (c) c->Service();
    }
  }

  roomsrv::RoomService& Service() { return service_; }
  int64_t now = 1000;

 private:
  roomsrv::RoomService service_;
  std::map<roomsrv::ConnId, Pipe*> pipes_;
  std::set<std::string> refusedUsers_, commentators_;
  std::map<std::string, int64_t> accounts_;
  roomsrv::ConnId nextId_ = 0;
};

}  // namespace roomstest
