/*
 * Turns a league's season start into a reminder and hands it to the phone's notification service.
 * SeasonOpens just builds the texts and the time; nothing is posted until the result is passed to
 * RegisterNotification. The backend, the clock and the ids already used sit in one static State
 * shared by the static methods, so SetBackend has to come before the first registration.
 */
#include "client/league/league_reminders.h"

#include <chrono>
#include <utility>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "platform/log/log.h"

PWFLeagueMobileNotification::State& PWFLeagueMobileNotification::Shared() {
  static State state;
  return state;
}

void PWFLeagueMobileNotification::SetBackend(std::shared_ptr<phone::Notifications> notifications) {
  Shared().notifications = std::move(notifications);
}

void PWFLeagueMobileNotification::SetClock(std::function<long long()> now) { Shared().now = std::move(now); }

// Forgets the used ids along with the backend and clock, so SetBackend is needed again afterwards.
void PWFLeagueMobileNotification::ResetForTests() { Shared() = {}; }

bool PWFLeagueMobileNotification::RegisterNotification(const Parameter& parameter) {
  State& s = Shared();
  // Stands before Schedule, which marks the id as used: a call made without a backend leaves the
  // id free for a later try.
  if (!s.notifications) return false;
  const long long now = s.now ? s.now()
                              : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto at = s.scheduled.Schedule(parameter.id, parameter.scheduleUnix, now);
  if (!at) {
    dflog::Error("Cancel notification because already scheduled");
    return false;
  }
  phone::NotificationChannel channel;
  channel.id = parameter.id;
  channel.name = kChannelName;
  channel.description = Localize("League.ReminderChannel");
  channel.importance = phone::Importance::High;
  // Send refers to the channel by this same id, so the channel is registered first.
  s.notifications->RegisterChannel(channel);
  // Built from the adjusted time, not from parameter.scheduleUnix: for a past start it is now +
  // 10.
  const auto fire = std::chrono::system_clock::time_point(std::chrono::seconds(*at));
  if (!s.notifications->Send({parameter.title, parameter.message, fire}, parameter.id)) return false;
  dflog::Error("Registered notification as scheduled " + league::DateOf(*at));
  return true;
}

PWFLeagueMobileNotification::Parameter PWFLeagueMobileNotification::SeasonOpens(const std::string& leagueId,
                                                                                const std::string& leagueName,
                                                                                const std::string& startDate) {
  Parameter p;
  p.id = "league-" + leagueId;
  p.title = Localize(kOpenTitleKey);
  p.message = FormatText(Localize("League.GamesOpenMessage"), {leagueName});
  // An unreadable start is taken as begun: the reminder comes at once.
  p.scheduleUnix = league::UnixSeconds(startDate).value_or(0);
  return p;
}
