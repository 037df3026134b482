#pragma once
// The chat service's block lists, for the other services that carry players'
// private records (the relay's chat rooms): whether a player keeps everything of
// another, named as the service names senders, from himself.

#include <cstdint>
#include <string_view>

namespace server {

class ChatBlocks {
 public:
  virtual ~ChatBlocks() = default;
  // Thread-safe.
  virtual bool Blocks(std::int64_t blocker, std::string_view sender) = 0;
};

}  // namespace server
