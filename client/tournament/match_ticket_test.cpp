#include "client/tournament/match_ticket.h"

#include <gtest/gtest.h>

namespace {

using tournament_rules::AfterTicket;
using tournament_rules::TicketStep;

// Only a definite "none left" leads to a purchase (which the player is asked about); an
// answer that never came buys nothing.
TEST(MatchTicket, OnlyADefiniteNoneLeftLeadsToAPurchase) {
  const auto info = [](int remaining, int freeBets) {
    MatchInfo m;
    m.remaining = remaining;
    m.freeBets = freeBets;
    return std::optional<MatchInfo>(m);
  };
  struct Case {
    std::optional<MatchInfo> answer;
    TicketStep step;
  };
  for (const Case& c : {Case{info(1, 0), TicketStep::Play}, Case{info(0, 1), TicketStep::Play}, Case{info(3, 2), TicketStep::Play},
                        Case{info(0, 0), TicketStep::AskToBuy}, Case{info(-1, 0), TicketStep::AskToBuy},
                        Case{std::nullopt, TicketStep::Cancel}})
    EXPECT_EQ(AfterTicket(c.answer), c.step) << (c.answer ? c.answer->remaining : -99);
}

}  // namespace
