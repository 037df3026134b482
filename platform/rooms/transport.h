#pragma once
// One connection's message pipe to the room server. The client polls it from
// Service() on the main loop; nothing in it calls back on its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rooms {

struct Endpoint {
  std::string Host = "127.0.0.1";
  uint16_t Port = 0;
  std::string Path = "/rooms";
  bool Tls = false;
  std::string CaFile;  // the authority a TLS server must be signed by; empty: the system's
};

struct TransportEvent {
  enum class Kind { Opened, Message, Closed } Type = Kind::Message;
  std::vector<uint8_t> Bytes;  // Message
  std::string Error;           // Closed: why, empty when closed on request
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Open(const Endpoint& where) = 0;
  virtual void Send(std::vector<uint8_t> bytes) = 0;
  virtual void Close() = 0;
  // Moves what happened since the last call into `out`.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
};

using TransportFactory = std::unique_ptr<Transport> (*)();

}  // namespace rooms
