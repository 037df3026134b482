#pragma once
// Match results waiting for the server. A result is kept on disk before it is
// sent and dropped only once the server has accepted it, so a result whose
// submission got no answer, or an answer that is not an acceptance, survives a
// restart and is sent again later. Each result belongs to the player who played
// it and is sent only in that player's own session.

#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"

class ResultOutbox {
 public:
  static constexpr const char* kFileName = "pendingResults";

  struct Kept {
    std::string player;
    MatchEndData result;
    template <typename V> void Visit(V& v) { v("player", player); v("result", result); }
  };

  // Keeps the player's result; a later one for the same match replaces it. A
  // file of kept results that cannot be read is set aside under a free name
  // first (never written over); false when the result could not be kept.
  bool Keep(const std::string& player, const MatchEndData& result);
  void Remove(const std::string& player, const std::string& matchId);
  std::vector<MatchEndData> Pending(const std::string& player) const;
  std::vector<Kept> All() const;

  struct File {
    std::vector<Kept> kept;
    template <typename V> void Visit(V& v) { v("kept", kept); }
  };

 private:
  bool Save(const std::vector<Kept>& kept) const;
  // The kept results; nothing when the file is unreadable and could not be set aside.
  std::optional<std::vector<Kept>> Load() const;
};
