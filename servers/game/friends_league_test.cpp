/*
 * Checks the friends league rules at two levels. The first two tests call the date, time and
 * playability functions directly with tables of inputs, and need no server or database. The last
 * one starts a real server per case with a shifted clock, edits the seeded league's daily window
 * in the store, then registers, logs in and asks over HTTP whether the league is playable.
 */
#include "servers/game/friends_league.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

using game::FriendsLeague;

TEST(FriendsLeague, DatesAndTimesAreReadOnlyWhenWellFormed) {
  // The accepted rows cover the epoch itself, a trailing Z, milliseconds and the leap day of 2000.
  // The refused ones each break one thing: no time part, month 13, a space for the T, a letter in
  // the year, hour 24, no text.
  const std::pair<const char*, std::optional<std::int64_t>> dates[] = {
      {"1970-01-01T00:00", 0},
      {"2026-12-31T15:04:05Z", 1798729445},
      {"2000-02-29T12:00:00.000Z", 951825600},
      {"2026-12-31", std::nullopt},
      {"2026-13-01T00:00", std::nullopt},
      {"2026-12-01 10:00", std::nullopt},
      {"20x6-12-01T10:00", std::nullopt},
      {"2026-12-01T24:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, seconds] : dates) EXPECT_EQ(game::UtcSeconds(text), seconds) << text;
  // 22:30 is 22 * 60 + 30 = 1350. Hours need two digits, and seconds are not accepted.
  const std::pair<const char*, std::optional<int>> times[] = {
      {"00:00", 0}, {"22:30", 1350}, {"8:00", std::nullopt}, {"08:00:00", std::nullopt}, {"24:00", std::nullopt}, {"", std::nullopt}};
  for (const auto& [text, minutes] : times) EXPECT_EQ(game::DayMinutes(text), minutes) << text;
}

TEST(FriendsLeague, GamesArePlayedInTheSeasonAndTheDailyWindowAcrossMidnight) {
  // Any multiple of 86400 is a UTC midnight, so day + h * 3600 below reads as h o'clock.
  const std::int64_t day = 20000 * 86400;  // a midnight, UTC
  FriendsLeague night;
  // The start, 1320, is larger than the end, 120, which makes this the window that runs over
  // midnight.
  night.dailyFrom = 22 * 60;
  night.dailyTo = 2 * 60;
  FriendsLeague morning;
  morning.dailyFrom = 8 * 60;
  morning.dailyTo = 10 * 60;
  FriendsLeague season;
  season.seasonFrom = day;
  season.seasonTo = day + 7 * 86400;
  // Case must stay an aggregate: brace initialisation then extends the life of the FriendsLeague{}
  // in the last row to that of the array. With a constructor the reference would dangle.
  struct Case {
    const char* name;
    const FriendsLeague& league;
    std::int64_t now;
    bool playable;
  };
  // The rows sit on both sides of each edge: 22:00 and the season's first second are in, 02:00 and
  // the season's last bound are out.
  const Case cases[] = {
      {"23:00 in a night window", night, day + 23 * 3600, true},
      {"01:59 in a night window", night, day + 2 * 3600 - 60, true},
      {"02:00 ends it", night, day + 2 * 3600, false},
      {"03:00 before it", night, day + 3 * 3600, false},
      {"22:00 opens it", night, day + 22 * 3600, true},
      {"09:00 in the morning window", morning, day + 9 * 3600, true},
      {"11:00 after it", morning, day + 11 * 3600, false},
      {"07:59 before it", morning, day + 8 * 3600 - 60, false},
      {"before the season", season, day - 1, false},
      {"the season's first second", season, day, true},
      {"the season's end", season, day + 7 * 86400, false},
      {"no window, no season", FriendsLeague{}, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(game::NotPlayable(c.league, c.now).empty(), c.playable) << c.name;
}

// A server started with --clock answers its time service and a friends league's
// playability from that clock, not the machine's: the league plays 22:00 to 02:00 UTC
// in its season (to 2027-06-30).
TEST(FriendsLeague, TheServersClockDecidesWhenALeagueIsPlayable) {
  namespace st = server::testing;
  using nlohmann::json;
  // The clock is set as an offset and runs on during a case, so the 21:59:00 row has one minute to
  // get its answer before the window opens.
  const struct {
    const char* clock;
    const char* status;
  } cases[] = {
      {"2027-03-10T21:59:00", "NOTPLAYABLE"},  // a minute before the window
      {"2027-03-10T22:00:30", "PLAYABLE"},
      {"2027-03-11T01:30:00", "PLAYABLE"},     // after midnight, still the night's window
      {"2027-03-11T12:00:00", "NOTPLAYABLE"},
      {"2027-07-01T23:00:00", "NOTPLAYABLE"},  // in the window, but the season is over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    // A borrowed pointer, filled in by the factory below. The server owns the module, so use it
    // only while server lives.
    game::GameModule* module = nullptr;
    server::TestServer server{[&module](const server::ServerConfig&) {
      std::vector<std::unique_ptr<server::Module>> m;
      auto g = std::make_unique<game::GameModule>();
      module = g.get();
      m.push_back(std::move(g));
      return m;
    }, [&c](server::ServerConfig& config) {
      // Low hashing costs, since every case registers and logs in on a fresh server.
      config.passwordPasses = 1;
      config.passwordMemoryKiB = 64;
      // Only the offset is taken from the parsed arguments, so the rest of the test server's
      // configuration stays as it was.
      config.clockOffsetSeconds = server::ParseArgs({"--clock", c.clock}).config.clockOffsetSeconds;
    }};
    {
      // The block gives the connection back before the HTTP calls begin. json_set changes the two
      // times and leaves the other details, the season's dates among them.
      auto db = module->State()->Db().Acquire();
      db->Prepare("UPDATE cards SET details = json_set(details, '$.pwfStartPlayableTime', '22:00', '$.pwfEndPlayableTime', '02:00') "
                  "WHERE id = 'pwfleague-nairobi'")
          .Run();
    }
    const json time = json::parse(st::Call(server.Port(), "GET", "/worldtime").body, nullptr, false);
    // The first 13 characters are the date and hour, as in 2027-03-10T22, so the seconds that pass
    // before the call do not matter.
    EXPECT_EQ(time.value("utc_datetime", std::string()).substr(0, 13), std::string(c.clock).substr(0, 13));
    st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=lina&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
             {{"Content-Type", "application/x-www-form-urlencoded"}});
    const json login = json::parse(st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                            json{{"userName", "lina"}, {"password", "secret1"}}.dump(),
                                            {{"Content-Type", "application/json"}})
                                       .body,
                                   nullptr, false);
    const std::string token = "b " + login["data"].value("token", std::string());
    const json playable = json::parse(
        st::Call(server.Port(), "GET", "/api/playableTable/pwfleague-nairobi", "", {{"Authorization", token}}).body, nullptr, false);
    // The whole reply is printed on a mismatch, as a missing status shows only as an empty string.
    EXPECT_EQ(playable["data"].value("status", std::string()), c.status) << playable.dump();
  }
}

}  // namespace
