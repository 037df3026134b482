#include "client/tournament/tournament_reminders.h"

#include <chrono>
#include <utility>

TournamentMobileNotification::State& TournamentMobileNotification::Shared() {
  static State state;
  return state;
}

void TournamentMobileNotification::SetBackend(std::shared_ptr<phone::Notifications> notifications) {
  Shared().notifications = std::move(notifications);
}

void TournamentMobileNotification::ResetForTests() { Shared() = {}; }

bool TournamentMobileNotification::AddTournamentNotification(const std::string& channelId, const std::string& message,
                                                             std::int64_t fireUnix, const std::string& title) {
  const std::shared_ptr<phone::Notifications>& notifications = Shared().notifications;
  if (!notifications) return false;
  phone::NotificationChannel channel;
  channel.id = channelId;
  channel.name = kChannelName;
  channel.description = "Generic notifications";
  channel.importance = phone::Importance::High;
  notifications->RegisterChannel(channel);
  // A time already past goes to the phone as it is: the phone decides what to do with it.
  const auto fire = std::chrono::system_clock::time_point(std::chrono::seconds(fireUnix));
  return notifications->Send({title, message, fire}, channelId).has_value();
}

int TournamentMobileNotification::ScheduleReminders(const tournaments::Tournament& t) {
  if (!t.Confirmed() || !Shared().remindedTournaments.insert(t.id).second) return 0;
  int posted = 0;
  for (const int minutes : kReminderMinutes)
    posted += AddTournamentNotification(std::to_string(t.id), t.name, t.startsAt - minutes * 60, kReminderTitle);
  return posted;
}

bool TournamentMobileNotification::MatchRunning(std::int64_t matchId) {
  if (matchId <= 0 || !Shared().announcedMatches.insert(matchId).second) return false;
  return AddTournamentNotification(std::to_string(matchId), kMatchText, std::chrono::duration_cast<std::chrono::seconds>(
                                                                             std::chrono::system_clock::now().time_since_epoch())
                                                                             .count(),
                                   kMatchTitle);
}
