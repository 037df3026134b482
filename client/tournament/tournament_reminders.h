#pragma once
// Reaches the player outside the game: local notifications on the phone before a
// tournament he is signed up for begins (an hour and 45, 30, 15 and 2 minutes
// ahead, on a channel named by the tournament's id) and when his match is running.
// Each is posted once, also across runs (the player's settings keep what was posted):
// the reminders after a sign-up the backend confirmed, the match notice once per
// match, however often the hub redraws.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/phone/notifications.h"
#include "platform/tournaments/tournament_records.h"

class TournamentMobileNotification {
 public:
  static constexpr const char* kChannelName = "tournament";
  static constexpr const char* kReminderTitle = "Tournament.ReminderTitle";
  static constexpr const char* kMatchTitle = "Tournament.MatchRunningTitle";
  static constexpr const char* kMatchText = "Tournament.MatchRunningText";
  static constexpr int kReminderMinutes[] = {60, 45, 30, 15, 2};

  static void SetBackend(std::shared_ptr<phone::Notifications> notifications);
  // Registers (or replaces) the channel `channelId` and posts one notification on it.
  static bool AddTournamentNotification(const std::string& channelId, const std::string& message, std::int64_t fireUnix,
                                        const std::string& title);
  // The five reminders of a tournament the player is confirmed in; nothing when he is
  // not, or when they were posted already. Returns how many were posted.
  static int ScheduleReminders(const tournaments::Tournament& t);
  // The running-match notice, once per match.
  static bool MatchRunning(std::int64_t matchId);

  // The WhatsApp number for tournament messages: "+" and 9 to 15 digits once spaces and
  // dashes are taken out (nothing when it is not one).
  static std::optional<std::string> ContactNumber(std::string_view typed);
  // Sends it to the game server beside the registered mobile, which it never changes
  // (payouts go there); `done(ok, what to show)` once the server answered or did not.
  static void UpdatePhoneNumber(const std::string& whatsapp, std::function<void(bool, std::string)> done);
  // Forgets this run's memory (the settings keep what was posted).
  static void ResetForTests();

 private:
  struct State {
    std::shared_ptr<phone::Notifications> notifications;
    std::set<std::string> posted;  // the settings' keys of what this run posted
  };
  static State& Shared();
};
