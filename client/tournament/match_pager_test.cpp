// The paged load of a round: as many pages as the total needs (one more, empty, after a
// full last page), the same page again after a failure, and what it says meanwhile.
#include "client/tournament/match_pager.h"

#include <gtest/gtest.h>

namespace {

struct Backend {
  int total = 0;
  std::vector<bool> fails;  // per request, in order
  std::size_t asked = 0;
  tournaments::Page<tournaments::Match> Answer(const tournaments::MatchQuery& q) {
    tournaments::Page<tournaments::Match> p;
    p.perPage = q.perPage;
    p.page = q.page;
    p.total = total;
    if (asked < fails.size() && fails[asked++]) {
      p.isError = true;
      return p;
    }
    for (int i = q.page * q.perPage; i < std::min(total, (q.page + 1) * q.perPage); ++i) {
      tournaments::Match m;
      m.id = i + 1;
      p.items.push_back(m);
    }
    return p;
  }
};

TEST(MatchPager, AsksPagesOfAHundredUntilOneComesBackShort) {
  struct Case {
    int total;
    std::vector<bool> fails;
    std::vector<int> pagesAsked;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {250, {}, {0, 1, 2}, {"Loading matches 0/250", "Loading matches 100/250", "Loading matches 200/250"}},
      {100, {}, {0, 1}, {"Loading matches 0/100", "Loading matches 100/100"}},
      {0, {}, {0}, {"Loading matches 0/0"}},
      {150, {false, true, true}, {0, 1, 1, 1}, {"Loading matches 0/150", "An error occurred, trying again...", "An error occurred, trying again...", "Loading matches 100/150"}},
  };
  for (const Case& c : cases) {
    tournaments::MatchQuery q;
    q.tournamentId = 7;
    q.fromRound = q.toRound = 2;
    q.perPage = 5;  // the pager asks its own size
    q.page = 3;
    MatchPager pager(q);
    Backend backend{c.total, c.fails};
    std::vector<int> asked;
    std::vector<std::string> statuses;
    for (int guard = 0; guard < 20; ++guard) {
      EXPECT_EQ(pager.Request().perPage, 100);
      EXPECT_EQ(pager.Request().fromRound, 2);
      asked.push_back(pager.Request().page);
      const MatchPager::Step step = pager.Take(backend.Answer(pager.Request()));
      statuses.push_back(pager.Status());
      if (step == MatchPager::Step::Done) break;
    }
    EXPECT_EQ(asked, c.pagesAsked) << c.total;
    EXPECT_EQ(statuses, c.statuses) << c.total;
    ASSERT_EQ(pager.Matches().size(), static_cast<std::size_t>(c.total));
    if (c.total) {
      EXPECT_EQ(pager.Matches().front().id, 1);
      EXPECT_EQ(pager.Matches().back().id, c.total);
    }
  }
}

}  // namespace
