/*
 * Posts local notifications for tournaments and matches, and checks and sends the player's contact
 * number. Both kinds of notice first pass FirstTime, which records a key in memory and in the
 * player's settings, and then go out through AddTournamentNotification. The backend and the set of
 * keys live in one shared State, so SetBackend has to come before anything can be posted.
 */
#include "client/tournament/tournament_reminders.h"

#include <chrono>
#include <utility>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"
#include "client/services/localized_text.h"

namespace {

// What was posted is kept with the player's settings: the phone keeps the notifications
// across runs, so a later run posts none of them again.
std::string PostedKey(const char* what, std::int64_t id) {
  // For player "ann" and tournament 42 this gives "tournament.reminded.ann.42". The player's id
  // keeps two players on one phone apart, and the word before it keeps a match and a tournament
  // with the same number apart.
  return std::string("tournament.") + what + "." + PlayerSettings::LocalPlayerID() + "." + std::to_string(id);
}

// Asking is also marking: the call that returns true stores the key, so the same question gets
// false from then on. Call it only after the other conditions hold.
bool FirstTime(std::set<std::string>& seen, const char* what, std::int64_t id) {
  const std::string key = PostedKey(what, id);
  // A repeat within this run ends here without touching the settings, which matters to callers
  // that ask on each redraw.
  if (!seen.insert(key).second) return false;
  engine::StoredSettings& store = PlayerSettings::Store();
  if (store.HasKey(key)) return false;
  store.SetInt(key, 1);
  store.Save();
  return true;
}

}  // namespace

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
  channel.description = Localize("Tournament.Reminder.Channel");
  channel.importance = phone::Importance::High;
  // The channel is registered ahead of Send, which names it by its id.
  notifications->RegisterChannel(channel);
  // A time already past goes to the phone as it is: the phone decides what to do with it.
  const auto fire = std::chrono::system_clock::time_point(std::chrono::seconds(fireUnix));
  return notifications->Send({title, message, fire}, channelId).has_value();
}

int TournamentMobileNotification::ScheduleReminders(const tournaments::Tournament& t) {
  // Confirmed is tested first so that a call for a player who is not confirmed leaves no mark;
  // otherwise his later confirmation would bring no reminders.
  if (!t.Confirmed() || !FirstTime(Shared().posted, "reminded", t.id)) return 0;
  int posted = 0;
  // Each post that succeeds adds 1. With a start at 1'800'000'000 the 60-minute reminder fires at
  // 1'799'996'400.
  for (const int minutes : kReminderMinutes)
    posted += AddTournamentNotification(std::to_string(t.id), t.name, t.startsAt - minutes * 60, Localize(kReminderTitle));
  return posted;
}

bool TournamentMobileNotification::MatchRunning(std::int64_t matchId) {
  // An id of 0 or less is turned away before FirstTime, so no key is stored for it.
  if (matchId <= 0 || !FirstTime(Shared().posted, "announced", matchId)) return false;
  return AddTournamentNotification(std::to_string(matchId), Localize(kMatchText), std::chrono::duration_cast<std::chrono::seconds>(
                                                                             std::chrono::system_clock::now().time_since_epoch())
                                                                             .count(),
                                   Localize(kMatchTitle));
}

std::optional<std::string> TournamentMobileNotification::ContactNumber(std::string_view typed) {
  std::string number;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == ' ' || c == '-') continue;
    // A plus sign counts only before the first digit; a later one, as in "254+712345678", falls
    // through to the digit test and rejects the whole text.
    if (c == '+' && number.empty()) {
      number += c;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    number += c;
  }
  // The sign is not counted as a digit: "+254 712 345 678" has 12 and passes, while "+" alone has
  // 0 and fails.
  const std::size_t digits = number.size() - (number.starts_with('+') ? 1 : 0);
  if (digits < 9 || digits > 15) return std::nullopt;
  return number;
}

void TournamentMobileNotification::UpdatePhoneNumber(const std::string& whatsapp, std::function<void(bool, std::string)> done) {
  APIManager* api = APIManager::Instance();
  // Without the API object done runs at once, before this function returns; otherwise it runs from
  // one of the two callbacks.
  if (!api) return done(false, Localize("Tournament.ServerUnreachable"));
  // The registered mobile goes back as it is: a contact number never replaces the payout number.
  const PlayerData* me = MainUser::GetPlayerData();
  const std::string registered = me ? me->mobile : "";
  api->UpdatePhone(
      whatsapp, registered, [done](const JSONNode&) { done(true, Localize("Tournament.Contact.Saved")); },
      [done](const std::string& why) { done(false, why.empty() ? Localize("Tournament.Contact.NotSaved") : why); });
}
