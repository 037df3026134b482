#pragma once
// The chat service's block lists, for the other services that carry players'
// private records (the relay's chat rooms): whether a player keeps everything of
// another, named as the service names senders, from himself.

#include <cstdint>
#include <set>
#include <string>

namespace server {

class ChatBlocks {
 public:
  virtual ~ChatBlocks() = default;
  // The names a player keeps from himself (empty for most). Thread-safe.
  virtual std::set<std::string> Blocked(std::int64_t blocker) = 0;
};

}  // namespace server
