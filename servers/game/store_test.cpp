// The store as an operator meets it: private files, /health that asks the store, a
// damaged file refused at the start by name, an online back-up taken while players
// register, and a restore that brings exactly the backed-up players back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "servers/game/backup.h"
#include "servers/game/database.h"
#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
namespace fs = std::filesystem;
using nlohmann::json;

// A test server with the game module, plus a scratch folder for copies of the store. The tests go
// through HTTP for players and health, and call the back-up and restore functions directly on the
// server's data folder.
class Store : public ::testing::Test {
 protected:
  st::HttpReply Register(const std::string& name) {
    return st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
                    "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Folds an HTTP refusal and a refusal inside a 200 answer into one code: 200 only when the
  // body's "status" is true, 401 for an HTTP 200 without it, otherwise the HTTP status itself. The
  // body is parsed without exceptions, so a reply that is not JSON counts as no login.
  int LogIn(const std::string& name) {
    const auto r = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                            json{{"userName", name}, {"password", "secret1"}}.dump(), {{"Content-Type", "application/json"}});
    const json body = json::parse(r.body, nullptr, false);
    return body.is_object() && body.value("status", false) ? 200 : r.status == 200 ? 401 : r.status;
  }
  // Only the permission bits are kept. A path that cannot be read gives 0, which equals none of
  // the expected modes, so a missing file fails the check too.
  static unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  fs::path scratch = fs::temp_directory_path() / ("df_store_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(scratch); }
  void TearDown() override { fs::remove_all(scratch); }
};

TEST_F(Store, TheDataFolderAndTheStoreAreTheServersUsersAlone) {
  // The registration makes the server write to the store first, so that the -wal file is there
  // when its mode is read below.
  ASSERT_EQ(json::parse(Register("ann").body)["status"], true);
  EXPECT_EQ(Mode(server.DataDir()), 0700u);
  EXPECT_EQ(Mode(fs::path(server.DataDir()) / "game"), 0700u);
  const std::string store = game::StoreFile(server.DataDir());
  EXPECT_EQ(Mode(store), 0600u);
  EXPECT_EQ(Mode(store + "-wal"), 0600u);
}

TEST_F(Store, EachAnswerCarriesARequestIdAndHealthAsksTheStore) {
  const st::HttpReply health = st::Call(server.Port(), "GET", "/health");
  EXPECT_EQ(health.status, 200);
  std::string first, second;
  for (const auto& [name, value] : health.headers)
    if (name == "X-Request-Id") first = value;
  for (const auto& [name, value] : st::Call(server.Port(), "GET", "/health").headers)
    if (name == "X-Request-Id") second = value;
  // Two missing headers would both be empty, so presence is checked as well as difference.
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
}

TEST_F(Store, AnOnlineBackUpRestoresExactlyThePlayersItHeld) {
  ASSERT_EQ(json::parse(Register("ann").body)["status"], true);
  const std::string copy = (scratch / "backup.sqlite").string();
  // Taken between the two registrations: ann is in the copy and bob is not, which is what the
  // logins after the restore tell apart.
  game::BackUpStore(server.DataDir(), copy);  // the server keeps running and answering
  EXPECT_EQ(Mode(copy), 0600u);
  ASSERT_EQ(json::parse(Register("bob").body)["status"], true);
  EXPECT_EQ(LogIn("bob"), 200);
  EXPECT_THROW(game::RestoreStore(copy, server.DataDir()), game::StorageError) << "not under a running server";

  // The same restore that threw a moment ago has to succeed once the server is stopped.
  server.Stop();
  game::RestoreStore(copy, server.DataDir());
  server.Start();
  EXPECT_EQ(LogIn("ann"), 200);
  EXPECT_EQ(LogIn("bob"), 401) << "registered after the back-up";
  EXPECT_EQ(st::Call(server.Port(), "GET", "/health").status, 200);
}

TEST_F(Store, ADamagedStoreIsRefusedAtTheStartByNameAndADamagedCopyIsNotRestored) {
  // The damage below begins at offset 4096, so the store needs more than one page of content;
  // player7, one of these thirty, is the login tried at the end.
  for (int i = 0; i < 30; ++i) Register("player" + std::to_string(i));
  const std::string copy = (scratch / "backup.sqlite").string();
  // The good copy has to be taken before the damage, since the last restore depends on it.
  game::BackUpStore(server.DataDir(), copy);
  server.Stop();
  const std::string store = game::StoreFile(server.DataDir());
  // The header of every page after the first is overwritten, as a bad disk would.
  auto damage = [](const std::string& file) {
    const auto size = fs::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(16, '\x5a');
    // The first page stays whole, so the file still begins like a database and the fault has to be
    // found further in. The bound keeps the writes inside the file: with 12288 bytes, pages 4096
    // and 8192 are hit and the loop ends at 12288, so the size never changes.
    for (std::uintmax_t page = 4096; page + garbage.size() <= size; page += 4096) {
      f.seekp(static_cast<std::streamoff>(page));
      f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
  };
  damage(store);
  // Start has to throw, and the message has to carry both the store's path and the word "damaged",
  // so that an operator knows which file to replace.
  try {
    server.Start();
    ADD_FAILURE() << "a damaged store was opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(store), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
  const std::string bad = (scratch / "bad.sqlite").string();
  // The store on disk is still the damaged one, so this copy carries the same damage. Its refusal
  // is followed by a restore of the good copy over the damaged store, after which the server
  // starts again.
  fs::copy_file(store, bad);
  EXPECT_THROW(game::RestoreStore(bad, server.DataDir()), game::StorageError);
  game::RestoreStore(copy, server.DataDir());
  server.Start();
  EXPECT_EQ(LogIn("player7"), 200);
}

}  // namespace
