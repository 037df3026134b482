// Names that only look alike are one name or no name: NFC and NFD spellings of one
// name are the same player, and a name mixing look-alike scripts or hiding
// characters that show nothing is refused at registration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

class Names : public ::testing::Test {
 protected:
  st::HttpReply Register(const std::string& name) {
    return st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
                    json{{"userName", name}, {"password", "secret1"}, {"confirmPassword", "secret1"}, {"countryOfRecidence", "Kenya"}}
                        .dump(),
                    {{"Content-Type", "application/json"}});
  }
  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
};

TEST_F(Names, LookAlikeNamesAreOneNameOrRefused) {
  struct Case {
    const char* what;
    std::string name;
    int status;
    const char* message;
  } cases[] = {
      {"a name in NFC", "Jos\xC3\xA9", 200, "Registration successful"},
      {"the same name in NFD", "Jose\xCC\x81", 200, "already exists"},
      {"the same name in capitals beyond ASCII", "JOS\xC3\x89", 200, "already exists"},
      {"the same name in small letters", "jos\xC3\xA9", 200, "already exists"},
      {"the same name in fullwidth letters", "\xEF\xBC\xAA\xEF\xBD\x8F\xEF\xBD\x93\xC3\xA9", 200, "already exists"},
      {"a capital with a Cyrillic letter among Latin ones stays refused", "J\xD0\x9ESE", 400, "scripts"},
      {"a Cyrillic a among Latin letters", "\xD0\xB0nna", 400, "scripts"},
      {"a Greek omicron among Latin letters", "b\xCE\xBF" "b", 400, "scripts"},
      {"a zero-width space", "an\xE2\x80\x8Bna", 400, "shows nothing"},
      {"a zero-width joiner", "bo\xE2\x80\x8D" "b", 400, "shows nothing"},
      {"a right-to-left mark", "cy\xE2\x80\x8Frus", 400, "shows nothing"},
      {"a soft hyphen", "da\xC2\xADvid", 400, "shows nothing"},
      {"one script other than Latin", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", 200, "Registration successful"},
      {"that name in Greek capitals", "\xCE\x95\xCE\x9B\xCE\x88\xCE\x9D\xCE\x97", 200, "already exists"},
      {"Latin with Han and Kana", "Taro\xE5\xB1\xB1\xE7\x94\xB0", 200, "Registration successful"},
      {"digits and marks with Latin", "ann_2-b.c", 200, "Registration successful"},
  };
  for (const Case& c : cases) {
    const st::HttpReply r = Register(c.name);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_NE(json::parse(r.body)["message"].get<std::string>().find(c.message), std::string::npos) << c.what << ": " << r.body;
  }
  // The player logs in by any spelling of the name, and is shown by the one registered.
  for (const char* spelling : {"Jose\xCC\x81", "JOS\xC3\x89", "jose\xCC\x81"}) {
    const st::HttpReply login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                         json{{"userName", spelling}, {"password", "secret1"}}.dump(),
                                         {{"Content-Type", "application/json"}});
    ASSERT_EQ(login.status, 200) << spelling;
    EXPECT_EQ(json::parse(login.body)["data"]["userName"], "Jos\xC3\xA9") << spelling;
  }
  const st::HttpReply taken = st::Call(server.Port(), "GET", "/api/auth/checkUsernameAvailability/Jose%CC%81");
  EXPECT_EQ(json::parse(taken.body)["status"], false);
}

}  // namespace
