/*
 * Keeps an approximate UTC time by asking a replaceable source at intervals, and converts between
 * seconds, clock texts and date-times. Update counts game time and calls FetchUtcTime; the answer
 * returns through OnCallback, which parses it and drops it when a newer request has already been
 * applied. The source is shared by the whole process, while the request counters belong to the
 * component.
 */
#include "client/services/time_utility.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Never holds null, because SetWorldTimeSource replaces null with a NoWorldTimeSource;
// FetchUtcTime therefore calls it unchecked.
std::shared_ptr<WorldTimeSource>& Source() {
  static std::shared_ptr<WorldTimeSource> source = std::make_shared<NoWorldTimeSource>();
  return source;
}

// The decimal number at [from, from + count), or nothing when it is not all digits.
std::optional<int> DigitsAt(std::string_view text, size_t from, size_t count) {
  if (text.size() < from + count) return std::nullopt;
  int value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

void TimeUtility::SetWorldTimeSource(std::shared_ptr<WorldTimeSource> source) {
  Source() = source ? std::move(source) : std::make_shared<NoWorldTimeSource>();
}

void TimeUtility::Awake() {
  // The first to wake stays, the reverse of Singleton. A later one removes its whole object, with
  // whatever else is attached to it.
  if (instance_ && instance_.Get() != this) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  instance_ = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void TimeUtility::OnDestroy() {
  // A refused duplicate is destroyed as well and must not clear the reference to the one in use.
  if (instance_.Get() == this) instance_ = nullptr;
}

void TimeUtility::Update() {
  _currentTime += engine::Time::DeltaTime();
  if (delayFetch <= _currentTime) {
    FetchUtcTime();
    // Restarts from 0 and drops the overshoot: with frames of 0.3 s and a delay of 2, a fetch
    // comes every 2.1 s.
    _currentTime = 0;
  }
}

void TimeUtility::FetchUtcTime() {
  if (UtcTimeUrl.empty()) return;
  const unsigned long long request = ++lastRequest_;
  engine::Ref<TimeUtility> self(this);
  Source()->Get(UtcTimeUrl, [self, request](std::optional<std::string> body) {
    if (TimeUtility* live = self.Get()) live->OnCallback(request, body);
  });
}

void TimeUtility::OnCallback(unsigned long long request, const std::optional<std::string>& body) {
  if (!body) return;  // no answer: keep the last time
  // Answers may come back out of order; an older one must not replace a newer time.
  if (request < lastApplied_) return;
  DateTime parsed;
  try {
    parsed = ReadWorldTimeAnswer(*body);
  } catch (const std::exception& e) {
    dflog::Error(std::string("TimeUtility: world-time answer refused: ") + e.what());
    return;
  }
  UtcTime = parsed;
  // Raised only after a successful parse. If the answer to request 3 is malformed, a late answer
  // to request 2 can still be applied.
  lastApplied_ = request;
}

DateTime TimeUtility::ReadWorldTimeAnswer(std::string_view body) {
  // The JSON library's exceptions derive from std::exception, so OnCallback catches them together
  // with the error thrown below.
  const auto doc = nlohmann::json::parse(body);
  const auto parsed = CreateDateTime(doc.at("utc_datetime").get<std::string>());
  if (!parsed) throw std::runtime_error("utc_datetime is not a date-time");
  return *parsed;
}

std::optional<DateTime> TimeUtility::CreateDateTime(std::string_view text) {
  // Separators and everything after the seconds are ignored, so a fraction or an offset in the
  // text has no effect on the result.
  const auto year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  const auto hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2), second = DigitsAt(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  return DateTime::Make(*year, *month, *day, *hour, *minute, *second);
}

std::optional<DateTime> TimeUtility::CreateDateTimeOnlyHourMinute(const DateTime& currentTime,
                                                                  std::string_view hourMinute) {
  const auto hour = DigitsAt(hourMinute, 0, 2), minute = DigitsAt(hourMinute, 3, 2);
  if (!hour || !minute) return std::nullopt;
  return DateTime::Make(currentTime.year, currentTime.month, currentTime.day, *hour, *minute, 0);
}

TimeUtility::RawTime TimeUtility::SecondsToRawTime(double seconds) {
  RawTime t;
  t.hours = static_cast<int>(std::trunc(seconds / 3600));
  // For 3725.9 the remainder of the hour is 125.9, cut to 125, and integer division gives 2
  // minutes; the hours are 1 and the seconds 5.
  t.minutes = static_cast<int>(std::trunc(std::fmod(seconds, 3600))) / 60;
  t.seconds = static_cast<int>(std::trunc(std::fmod(seconds, 60)));
  return t;
}

std::optional<DateTime> TimeUtility::SecondsToHourFormat(double seconds) {
  if (seconds < 0 || !std::isfinite(seconds)) return std::nullopt;
  const RawTime t = SecondsToRawTime(seconds);
  return DateTime::Make(2100, 12, 12, t.hours, t.minutes, t.seconds);
}

std::string TimeUtility::DateTimeHourFormatToString(const DateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return text;
}
