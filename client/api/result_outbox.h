#pragma once
// Match results waiting for the server. A result is kept on disk before it is
// sent and dropped only once the server has answered it, so a result whose
// submission got no answer survives a restart and is sent again later.

#include <string>
#include <vector>

#include "client/api/api_records.h"

class ResultOutbox {
 public:
  static constexpr const char* kFileName = "pendingResults";

  // Keeps the result; a later one for the same match replaces it.
  void Keep(const MatchEndData& result);
  void Remove(const std::string& matchId);
  std::vector<MatchEndData> Pending() const;

  struct File {
    std::vector<MatchEndData> results;
    template <typename V> void Visit(V& v) { v("results", results); }
  };

 private:
  void Save(const std::vector<MatchEndData>& results) const;
};
