#pragma once
// The room service's transport: a WebSocket (binary messages) over TCP, or over
// TLS verified against the configured authority. Asio runs inside Poll(), on
// the caller's loop; a shared io_context lets many clients poll it once.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/rooms/transport.h"

namespace boost::asio {
class io_context;
}

namespace rooms {

class WebSocketTransport : public Transport {
 public:
  WebSocketTransport();
  // Runs on a context the caller polls (Poll() then only collects events).
  explicit WebSocketTransport(boost::asio::io_context& shared);
  ~WebSocketTransport() override;

  void Open(const Endpoint& where) override;
  void Send(std::vector<uint8_t> bytes) override;
  void Close() override;
  void Poll(std::vector<TransportEvent>& out) override;
  // Called on the polling thread, from inside the context's run, when something comes for
  // Poll to hand out and nothing was waiting: a loop over many transports can then look
  // only at those with news.
  void SetOnNews(std::function<void()> onNews);
  // How long Close() waits for the server to answer the close and hang up before it ends
  // the connection itself.
  void SetCloseLimit(std::chrono::milliseconds limit);

  struct Impl;

 private:
  std::unique_ptr<boost::asio::io_context> own_;
  boost::asio::io_context* context_;
  std::shared_ptr<Impl> impl_;
  std::function<void()> onNews_;
  std::chrono::milliseconds closeLimit_{5000};
};

}  // namespace rooms
