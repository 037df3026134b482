#pragma once
// A calendar date and time of day (Gregorian, no time zone), to the second.

#include <compare>
#include <optional>
#include <ctime>
#include <string>

struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Nothing when a field is out of range (month 13, hour 24, February 30...).
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static int DaysInMonth(int year, int month);

  // "yyyy-MM-dd HH:mm:ss"
  std::string ToString() const;
  auto operator<=>(const DateTime&) const = default;
};

// Local time with its offset from UTC, "yyyy-MM-ddTHH:mm:ss+hh:mm" (log stamps, mail subjects).
std::string LocalTimestamp(std::time_t when = std::time(nullptr));
