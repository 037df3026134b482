#pragma once
// The brand and chill-zone records of the game server, shared by the menus that
// list them and the cards that show their pictures.

#include <string>
#include <vector>

struct Category {
  std::string status, _id, categoryName;
  template <typename V> void Visit(V& v) { v("status", status); v("_id", _id); v("categoryName", categoryName); }
};

struct Brand {
  std::string _id, brandName, category;
  template <typename V> void Visit(V& v) { v("_id", _id); v("brandName", brandName); v("category", category); }
};

struct BrandItem {
  std::string id;
  std::string brand;
  int category = 0;
  int price = 0;
};

// The server's record of a chill zone.
struct ChillZone {
  std::string _id, status, chillzoneName;
  std::vector<std::string> tournamentId, oneononeTournamentId;
  Brand brand;
  Category category;
  template <typename V> void Visit(V& v) {
    v("_id", _id); v("status", status); v("chillzoneName", chillzoneName); v("tournamentId", tournamentId);
    v("oneononeTournamentId", oneononeTournamentId); v("brand", brand); v("category", category);
  }
};
