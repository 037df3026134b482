// The code a party is given: the one a test run names when it is well formed and free in
// the tournament, else a random one; asked again, the party keeps its code.
#include <gtest/gtest.h>

#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {
namespace {

TEST(PartyCodes, ANamedCodeIsGivenOncePerTournamentAndOnlyWhenWellFormed) {
  struct Case {
    const char* what;
    std::string named;
    bool firstGetsIt;
  };
  const std::vector<Case> cases{
      {"a well-formed code", "K7Q2XM", true},
      {"lower case", "k7q2xm", false},
      {"too short", "K7Q2", false},
      {"a letter codes leave out (O)", "K7Q2XO", false},
  };
  for (const Case& c : cases) {
    BookOptions o;
    o.now = [] { return std::int64_t{1'900'000'000}; };
    o.makeCode = [&c] { return c.named; };
    Book book(o);
    const std::int64_t id = book.Create(ReadDefinition(Json{{"name", "Duo"}, {"partySize", 2}, {"startsInSeconds", 600}}, o.now()));
    const server::Identity ann{1, "ann"}, bob{2, "bob"};
    for (const server::Identity& who : {ann, bob}) ASSERT_TRUE(book.SignUp(who, id).Ok()) << c.what;
    const Outcome first = book.PartyCode(ann, id), second = book.PartyCode(bob, id);
    ASSERT_TRUE(first.Ok() && second.Ok()) << c.what;
    const std::string a = first.data["code"], b = second.data["code"];
    EXPECT_EQ(a == c.named, c.firstGetsIt) << c.what << ": " << a;
    EXPECT_NE(a, b) << c.what << ": two parties never share a code";
    EXPECT_EQ(a.size(), 6u) << c.what;
    EXPECT_EQ(book.PartyCode(ann, id).data["code"], a) << c.what << ": asked again, the same code";
  }
}

}  // namespace
}  // namespace tournamentsrv
