/*
 * Turns fixed-width date and time text into plain counts by integer arithmetic alone, so the
 * machine's time zone has no influence. Both parsers check length and separators, read each number
 * with Digits and test its range before computing.
 */
#include "servers/core/utc_time.h"

#include <cctype>
#include <cstddef>

namespace server {

namespace {

// Each of the count characters must be a digit, so a sign or a space gives nothing instead of a
// number.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January 1970 belongs to year
  // 1969.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468
  // = 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<std::int64_t> UtcSeconds(std::string_view text) {
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
  const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2), h = Digits(text, 11, 2),
             mi = Digits(text, 14, 2);
  if (!y || !mo || !d || !h || !mi || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 || *mi > 59) return std::nullopt;
  int s = 0;
  if (text.size() >= 19 && text[16] == ':') {
    const auto sec = Digits(text, 17, 2);
    if (!sec || *sec > 59) return std::nullopt;
    s = *sec;
  }
  return DaysFromCivil(*y, *mo, *d) * 86400 + *h * 3600 + *mi * 60 + s;
}

std::optional<int> DayMinutes(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  // "07:30" gives 7 * 60 + 30 = 450.
  return *h * 60 + *m;
}

}  // namespace server
