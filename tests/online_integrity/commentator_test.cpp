// The commentator's role in a watched match is an account's right that the operator
// grants: the log-in record says whether the account holds it, and the room service
// refuses the role to a connection whose token's account does not, whatever it sends.

#include "platform/rooms_protocol/roles.h"
#include "servers/game/privileges.h"
#include "tests/online_integrity/integrity_fixture.h"

namespace integritytest {
namespace {

class Commentator : public Integrity {
 protected:
  // Joins the room as the account's own connection and writes its role; true when the server took it.
  bool TakesRole(const std::string& name, const std::string& token, const std::string& role) {
    Cheater c(server.Port(), name, token);
    if (!c.Await<proto::Welcome>()) return false;
    proto::EnterRoom enter;
    enter.Mode = proto::EnterMode::JoinOrCreate;
    // A room of its own each time: the account's place in the last one is kept a while.
    enter.Name = "talk-" + std::to_string(++rooms_);
    enter.Options.PlayerTtlMs = 60000;
    c.Send(enter);
    const auto joined = c.Await<proto::Joined>();
    if (!joined) return false;
    proto::SetProperties write;
    write.Actor = joined->LocalActor;
    write.Props = {{std::string(rooms::kRoleKey), role}};
    c.Send(write);
    // A write of its own after it: once that comes back, the answer to the role is in.
    proto::SetProperties mark;
    mark.Actor = joined->LocalActor;
    mark.Props = {{"mark", true}};
    c.Send(mark);
    c.Seen.clear();
    bool took = false;
    while (const auto changed = c.Await<proto::PropertiesChanged>()) {
      if (changed->Actor != joined->LocalActor) continue;
      took = took || changed->Props.count(std::string(rooms::kRoleKey)) > 0;
      if (changed->Props.count("mark")) break;
    }
    for (const proto::Message& m : c.Seen)
      if (const auto* failed = std::get_if<proto::OpFailed>(&m)) {
        EXPECT_EQ(failed->Code, rooms::codes::kInvalidOperation) << failed->Message;
        EXPECT_FALSE(took);
      }
    return took;
  }
  // The privileges the account's log-in record carries; the log-in's token goes to `token`.
  std::string PrivilegesAtLogIn(const std::string& name, std::string* token) {
    const auto login = Post("/api/auth/loginwithTavrin", {{"userName", name}, {"password", "pw-" + name + "-1"}, {"loginType", "mobile"}});
    const Json j = Json::parse(login.body, nullptr, false);
    if (!j.is_object() || !j.contains("data")) return "no record: " + login.body;
    *token = j["data"].value("token", "");
    return j["data"].value("privileges", "absent");
  }
  int rooms_ = 0;
};

TEST_F(Commentator, TheRoleIsRefusedWithoutTheRightAndTakenWithIt) {
  SignUp("ann");
  SignUp("cid");
  std::string token;
  EXPECT_EQ(PrivilegesAtLogIn("cid", &token), "");
  // Without the right: the commentator's role is refused, a watcher's is taken.
  EXPECT_FALSE(TakesRole("cid", token, std::string(rooms::kCommentatorRole)));
  EXPECT_TRUE(TakesRole("cid", token, "watcher"));
  // Another account's right lends nothing.
  game::SetPrivileges(server.DataDir(), "ann", std::string(server::kCommentatorPrivilege));
  EXPECT_FALSE(TakesRole("cid", token, std::string(rooms::kCommentatorRole)));

  game::SetPrivileges(server.DataDir(), "cid", std::string(server::kCommentatorPrivilege));
  EXPECT_EQ(PrivilegesAtLogIn("cid", &token), server::kCommentatorPrivilege);
  EXPECT_TRUE(TakesRole("cid", token, std::string(rooms::kCommentatorRole)));

  // The right taken away holds from the next connection on.
  game::SetPrivileges(server.DataDir(), "cid", "");
  EXPECT_EQ(PrivilegesAtLogIn("cid", &token), "");
  EXPECT_FALSE(TakesRole("cid", token, std::string(rooms::kCommentatorRole)));
  // No such account, and no store: refused with the reason, nothing made.
  EXPECT_THROW(game::SetPrivileges(server.DataDir(), "nobody", "play"), game::StorageError);
  EXPECT_THROW(game::SetPrivileges(server.DataDir() + "/missing", "cid", "play"), game::StorageError);
}

}  // namespace
}  // namespace integritytest
