/*
 * Formats match numbers and states as display text. The clock functions split whole seconds by
 * division and remainder, each with its own rounding, while the mode, phase and end reason
 * functions choose a key for Localize. An empty string means there is nothing to show.
 */
#include "client/match_play/match_texts.h"

#include <cmath>
#include <cstdio>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "simulation/rules/enum_names.h"

namespace match_texts {

// Hours are not wrapped into days: 90061 seconds gives "25:01:01", where Deadline shows
// "1.01:01:01".
std::string Clock(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string PanelClock(Fixed remaining) {
  const long long seconds = remaining.Raw >> 16;
  if (seconds <= 0) return {};
  return Clock(seconds);
}

std::string TurnTimer(float remainingSeconds) {
  // nearbyint follows the current rounding mode, which by default sends 74.5 to 74 and 75.5 to 76.
  // Minutes do not roll over into hours.
  const long long whole = static_cast<long long>(std::nearbyint(remainingSeconds));
  const long long shown = whole < 0 ? 0 : whole;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", shown / 60, shown % 60);
  return text;
}

std::string Deadline(Fixed remaining) {
  // Milliseconds, rounded half away from zero as a time span is built from seconds.
  const long long raw = remaining.Raw;
  // Integer division cuts toward zero, so half the divisor is added with the value's own sign. Raw
  // 33 gives 65768 / 65536 = 1 ms, raw 32 gives 0, and raw -33 gives -1.
  const long long ms = (raw * 1000 + (raw >= 0 ? 32768 : -32768)) / 65536;
  const bool negative = ms < 0;
  long long rest = negative ? -ms : ms;
  const long long fraction = rest % 1000;
  rest /= 1000;
  const long long s = rest % 60, m = rest / 60 % 60, h = rest / 3600 % 24, d = rest / 86400;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
  if (d > 0) n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%lld.", d);
  n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%02lld:%02lld:%02lld", h, m, s);
  // Three digits of milliseconds and four fixed zeros make a seven-digit fraction, so 7 ms reads
  // ".0070000".
  if (fraction != 0) std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ".%03lld0000", fraction);
  return FormatText(Localize("Match.Deadline"), {text});
}

std::string FormationTimer(int seconds) { return std::to_string(seconds) + " s"; }

std::string GameplayText(Gameplay mode) {
  switch (mode) {
    case Gameplay::Knockout: return Localize("Match.Mode.Knockout");
    case Gameplay::Penalty: return Localize("Match.Mode.Penalty");
    case Gameplay::RegularTime: return Localize("Match.Mode.Arena");
    default: return {};
  }
}

std::string PhaseText(Gameplay mode, int phase) {
  // In Penalty each non-zero phase counts as deciding, whereas RegularTime has a line for phase 1
  // alone.
  if (mode == Gameplay::Penalty) return Localize(phase != 0 ? "Match.Phase.DecidingWinner" : "Match.Phase.LastRound");
  if (mode == Gameplay::RegularTime && phase == 1) return Localize("Match.Phase.ExtraTime");
  return {};
}

std::string EndReasonText(MatchEndReason reason) {
  switch (reason) {
    case MatchEndReason::TurnDisconnectCount:
      return Localize("Match.End.TurnDisconnects");
    case MatchEndReason::SingleTurnDisconnectCount:
      return Localize("Match.End.TurnDisconnectsInOneTurn");
    case MatchEndReason::DisconnectTime:
      return Localize("Match.End.DisconnectTime");
    case MatchEndReason::Forfeit:
      return Localize("Match.End.Forfeit");
    case MatchEndReason::Timeout:
      return Localize("Match.End.Timeout");
    // The silent reasons are listed instead of left to a default, so compiler switch warnings can
    // point out a newly added reason.
    case MatchEndReason::None:
    case MatchEndReason::Normal:
    case MatchEndReason::NotReady:
      break;
  }
  return "";
}

std::string EndReasonTextNamed(std::string_view name) {
  // The search relies on the reasons being numbered without gaps from 0 and on NotReady being the
  // last.
  for (int32_t r = 0; r <= static_cast<int32_t>(MatchEndReason::NotReady); ++r)
    if (rules::NameOf(static_cast<MatchEndReason>(r)) == name) return EndReasonText(static_cast<MatchEndReason>(r));
  return "";
}

}  // namespace match_texts
