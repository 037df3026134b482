/*
 * Gathers matches page by page: the caller sends Request, hands the answer to Take and repeats
 * until it returns Done.
 */
#include "client/tournament/match_pager.h"

#include "client/services/localized_text.h"
#include "client/services/text_format.h"

MatchPager::MatchPager(tournaments::MatchQuery query) : query_(query) {
  query_.perPage = kPerPage;
  query_.page = 0;
}

MatchPager::Step MatchPager::Take(const tournaments::Page<tournaments::Match>& page) {
  if (page.isError) {
    status_ = Localize("Tournament.MatchesRetrying");
    return Step::Retry;
  }
  // Written before the insert, so the count leaves out this page: the first of 250 matches reads
  // 0/250.
  status_ = FormatText(Localize("Tournament.LoadingMatchesOf"), {std::to_string(matches_.size()), std::to_string(page.total)});
  matches_.insert(matches_.end(), page.items.begin(), page.items.end());
  ++query_.page;
  return static_cast<int>(page.items.size()) == page.perPage && !page.items.empty() ? Step::More : Step::Done;
}
