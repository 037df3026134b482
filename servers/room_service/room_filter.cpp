/*
 * Tests a room against a lobby search by requiring every predicate to hold, and cuts its
 * properties down to the listed ones for display.
 */
#include "servers/room_service/room_filter.h"

#include <algorithm>

namespace roomsrv {

bool Matches(const rooms::Filter& filter, const rooms::Properties& props, const std::vector<std::string>& listed) {
  for (const rooms::Predicate& p : filter) {
    if (std::find(listed.begin(), listed.end(), p.Key) == listed.end()) return false;
    const auto it = props.find(p.Key);
    // A listed key the room has not set fails too, even under NotIn.
    if (it == props.end()) return false;
    const rooms::PropertyValue& v = it->second;
    switch (p.Kind) {
      case rooms::Predicate::Op::Equals:
        if (p.Values.size() != 1 || v != p.Values[0]) return false;
        break;
      case rooms::Predicate::Op::Range: {
        const int32_t* x = std::get_if<int32_t>(&v);
        if (!x || p.Values.size() != 2) return false;
        const int32_t* lo = std::get_if<int32_t>(&p.Values[0]);
        const int32_t* hi = std::get_if<int32_t>(&p.Values[1]);
        // Both bounds are included: 10 to 20 takes 10 and 20 but not 21.
        if (!lo || !hi || *x < *lo || *x > *hi) return false;
        break;
      }
      case rooms::Predicate::Op::NotIn:
        if (std::find(p.Values.begin(), p.Values.end(), v) != p.Values.end()) return false;
        break;
    }
  }
  // An empty filter gets here at once and matches.
  return true;
}

rooms::Properties ListedProperties(const rooms::Properties& props, const std::vector<std::string>& listed) {
  rooms::Properties out;
  // Listed keys that have no value in props are skipped.
  for (const std::string& key : listed)
    if (const auto it = props.find(key); it != props.end()) out.insert(*it);
  return out;
}

}  // namespace roomsrv
