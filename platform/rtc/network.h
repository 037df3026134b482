#pragma once
// The basic network of data rooms: a peer starts a room under a name and is its
// host, or connects to the host of a room by name; the host talks to each client,
// a client only to its host (a star). Everything goes through the signalling
// relay, which knows the player behind each connection: a new connection names
// the verified player on the other side. Nothing calls back: the owner calls
// Update() once a frame, then takes the events with Dequeue() until it says none.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/rooms/transport.h"

namespace rtc {

using ConnectionId = uint16_t;
// A client's connection to its host.
inline constexpr ConnectionId kHostConnection = 1;

enum class NetEventType {
  ReliableMessageReceived,
  UnreliableMessageReceived,
  ServerInitialized,
  ServerInitFailed,
  ServerClosed,
  NewConnection,
  ConnectionFailed,
  Disconnected,
  FatalError,  // the relay refused this network or the line to it was lost
};

struct NetworkEvent {
  NetEventType Type = NetEventType::FatalError;
  ConnectionId Connection = 0;  // messages, new connections, disconnections
  std::vector<uint8_t> Bytes;   // messages
  std::string Info;             // the room, or why something failed
  // NewConnection: the player the relay verified on the other side.
  std::string PeerName;
  int64_t PeerId = 0;
  // ConnectionFailed: the room is not this player's to join (not one of its members).
  bool Forbidden = false;
};

// One ICE (TURN) server. Settings only: kept from the logs, and unused by the
// relay, which carries the traffic itself.
struct IceServer {
  std::string Url, UserName, Password;
};

struct NetworkSettings {
  rooms::Endpoint Signalling{"127.0.0.1", 0, "/chatapp", false, ""};
  std::string Token;  // the game backend's session token
  std::vector<IceServer> IceServers;
};

class Network {
 public:
  virtual ~Network() = default;
  virtual void StartServer(const std::string& room) = 0;
  virtual void Connect(const std::string& room) = 0;
  // False when it cannot go (no such connection, not connected yet).
  virtual bool SendData(ConnectionId to, std::span<const uint8_t> bytes, bool reliable) = 0;
  virtual void Disconnect(ConnectionId connection) = 0;
  virtual void StopServer() = 0;
  virtual void Update() = 0;
  virtual bool Dequeue(NetworkEvent& out) = 0;
  virtual void Flush() = 0;
  virtual void Dispose() = 0;
  // The player the relay verified for this network (empty before its welcome).
  virtual const std::string& LocalName() const = 0;
};

// Makes basic networks; a test gives one whose transports reach a relay of its own.
class NetworkFactory {
 public:
  virtual ~NetworkFactory() = default;
  virtual std::unique_ptr<Network> CreateBasicNetwork(const NetworkSettings& settings) = 0;
};

// Networks over WebSocket to the signalling relay; `transports` replaces the
// WebSocket (tests).
std::unique_ptr<NetworkFactory> MakeRelayNetworkFactory(std::function<std::unique_ptr<rooms::Transport>()> transports = {});

}  // namespace rtc
