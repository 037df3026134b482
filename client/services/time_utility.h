#pragma once
// An approximate current UTC time, fetched from a world-time service every few seconds of
// game time, and conversions between seconds, clock texts and date-times.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/services/client_context.h"
#include "client/services/date_time.h"
#include "client/services/world_time_source.h"
#include "platform/engine/component.h"

class TimeUtility : public engine::Component {
 public:
  struct RawTime {
    int hours = 0, minutes = 0, seconds = 0;
    bool operator==(const RawTime&) const = default;
  };

  static TimeUtility* Instance() { return instance_.Get(); }
  // The address of the service's current-UTC resource, from the settings; nothing is
  // fetched while it is empty.
  struct State {
    std::string UtcTimeUrl;
  };
  static inline std::string& UtcTimeUrl = ClientContext::Part<State>().UtcTimeUrl;
  static void SetWorldTimeSource(std::shared_ptr<WorldTimeSource> source);

  DateTime UtcTime;  // year 1 until the first answer
  double delayFetch = 2;

  void FetchUtcTime();

  // Year, month, day, hour, minute and second at fixed positions of an ISO 8601 text
  // ("2024-03-05T07:08:09.123456+00:00"); nothing for a short, non-digit or out-of-range text.
  static std::optional<DateTime> CreateDateTime(std::string_view dateResponse);
  // The "utc_datetime" of a world-time answer; throws std::exception naming what is wrong.
  static DateTime ReadWorldTimeAnswer(std::string_view body);
  // The date of `currentTime` at the "HH:mm" of `hourMinute`, seconds 0.
  static std::optional<DateTime> CreateDateTimeOnlyHourMinute(const DateTime& currentTime, std::string_view hourMinute);
  static RawTime SecondsToRawTime(double seconds);
  // 2100-12-12 at that time of day; nothing for negative input or 24 hours or more.
  static std::optional<DateTime> SecondsToHourFormat(double seconds);
  static std::string DateTimeHourFormatToString(const DateTime& dateTime);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnCallback(unsigned long long request, const std::optional<std::string>& body);

  double _currentTime = 0;
  unsigned long long lastRequest_ = 0;
  unsigned long long lastApplied_ = 0;
  static inline engine::Ref<TimeUtility> instance_;
};
