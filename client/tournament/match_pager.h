#pragma once
// The paged load of one round's matches: pages of 100 are asked until one comes back
// short (a full last page takes one more, empty, request); a failed page is asked
// again. What the load says meanwhile: "Loading matches {gathered}/{total}".

#include <string>
#include <vector>

#include "platform/tournaments/tournament_client.h"

class MatchPager {
 public:
  static constexpr int kPerPage = 100;
  enum class Step { Retry, More, Done };

  explicit MatchPager(tournaments::MatchQuery query);
  // The request of the page to ask for now.
  const tournaments::MatchQuery& Request() const { return query_; }
  // Takes a page's answer: ask the same page again, the next one, or the load is done.
  Step Take(const tournaments::Page<tournaments::Match>& page);
  const std::string& Status() const { return status_; }
  const std::vector<tournaments::Match>& Matches() const { return matches_; }

 private:
  tournaments::MatchQuery query_;
  std::vector<tournaments::Match> matches_;
  std::string status_;
};
