#pragma once
// The push-messaging service as a module of the server, under "/push/":
//   POST /push/devices        {"appId"}                  -> {"token"}  a device's own token
//   POST /push/subscriptions  {"topic": "/topics/NAME"}  with "Push-Token: <token>"
//   GET  /push/messages?after=SEQ                        with "Push-Token: <token>"
//        -> {"messages": [{"seq", "from", "to", "data": {"title", "body"}}]}
//   POST /push/send           {"topic", "title", "body"} with "Operator-Key: <key>"
// Only the operator sends: the key is read from the file the server was started with
// (--push-operator-key-file); without one nobody can send. A device reads only its
// own messages, by the token only it was given.

#include <memory>
#include <string>
#include <string_view>

#include "servers/core/module.h"
#include "servers/push/push_book.h"

namespace pushsrv {

class PushModule : public server::Module {
 public:
  explicit PushModule(PushLimits limits = {});

  std::string_view Name() const override { return "push"; }
  void Register(server::ModuleContext& context) override;

  PushBook& Book() { return *book_; }

 private:
  std::shared_ptr<PushBook> book_;
};

// The operator's key from its file: the first line, trimmed; at least 16 characters.
// Throws with the reason when the file cannot be read or the key is too short.
std::string ReadOperatorKey(const std::string& file);

}  // namespace pushsrv
