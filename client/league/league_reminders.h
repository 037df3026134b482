#pragma once
// The leagues' local reminders on the phone: each on a notification channel of its own
// id (the channel "pwfleague"), at most one per id in a run of the app, a time already
// past moved to ten seconds from now.

#include <functional>
#include <memory>
#include <string>

#include "client/league/league_rules.h"
#include "platform/phone/notifications.h"

class PWFLeagueMobileNotification {
 public:
  static constexpr const char* kChannelName = "pwfleague";
  static constexpr const char* kOpenTitleKey = "League.GamesOpenTitle";

  struct Parameter {
    std::string id;  // also the channel's id
    std::string title, message, iconkey;
    long long scheduleUnix = 0;  // seconds since 1970 (UTC); 0 is long past
  };

  static void SetBackend(std::shared_ptr<phone::Notifications> notifications);
  // The clock the schedule is read against (seconds since 1970); the wall clock unless set.
  static void SetClock(std::function<long long()> now);
  static void ResetForTests();

  // Schedules the reminder; false when its id was scheduled already in this run or no
  // phone service takes it.
  static bool RegisterNotification(const Parameter& parameter);

  // The reminder that a friends league's games can be played, at its season's start.
  static Parameter SeasonOpens(const std::string& leagueId, const std::string& leagueName, const std::string& startDate);

 private:
  struct State {
    std::shared_ptr<phone::Notifications> notifications;
    std::function<long long()> now;
    league::Reminders scheduled;
  };
  static State& Shared();
};
