/*
 * Fetches a prize pool through the installed source and writes it to a label. Show stores the
 * target game and flags in the shared state and starts a routine that refreshes once or at a fixed
 * rate. Each refresh sends a request, whose answer updates the shared amount and count and then
 * the label. Without a source a refresh only logs a warning.
 */
#include "client/services/vkr_prize_pool_updater.h"

#include <utility>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace {

std::shared_ptr<PrizePoolSource>& Source() {
  static std::shared_ptr<PrizePoolSource> source;
  return source;
}

const char* Flag(bool on) { return on ? "True" : "False"; }

}  // namespace

void VKR_PrizePoolUpdater::SetSource(std::shared_ptr<PrizePoolSource> source) { Source() = std::move(source); }

VKR_PrizePoolUpdater::Shared& VKR_PrizePoolUpdater::shared() {
  static Shared state;
  return state;
}

void VKR_PrizePoolUpdater::ResetShared() { shared() = Shared{}; }

void VKR_PrizePoolUpdater::Show(const std::string& gameID) {
  if (!m_DisplayText) {
    dflog::Error(Owner().Name() + ": no display text has been set for prize pool updates");
    return;
  }
  Shared& s = shared();
  s.isInGame = m_IsInGame;
  NoData();
  if (s.isInGame) {
    const auto& source = Source();
    s.isLeague = source && source->CurrentMatchIsLeague();
  }
  // In a match outside a league the label stays on the no-data text, since Refresh returns early
  // there and no answer would replace a waiting text.
  if (!s.isInGame || s.isLeague) m_DisplayText->SetText(Localize("Ui.ObtainingData"));
  s.gameTargetID = gameID;
  if (Owner().ActiveInHierarchy() && Enabled()) {
    // Stopping the earlier routine first keeps a second Show from leaving two refresh loops
    // running.
    StopRoutine(routine_);
    routine_ = StartRoutine(FetchRoutine());
  }
}

void VKR_PrizePoolUpdater::NoData() {
  if (m_DisplayText) m_DisplayText->SetText(Localize("Ui.NoData"));
}

void VKR_PrizePoolUpdater::Hide() {
  StopRoutine(routine_);
  routine_ = 0;
}

void VKR_PrizePoolUpdater::UpdateText() {
  // With a positive rate the running routine does the refreshing, so this call does nothing.
  if (m_RefreshRate <= 0) Refresh();
}

engine::Routine VKR_PrizePoolUpdater::FetchRoutine() {
  // An empty target holds the routine here until a Show on some instance supplies an ID.
  co_await engine::WaitUntil([] { return !shared().gameTargetID.empty(); });
  if (m_RefreshRate <= 0) {
    Refresh();
    co_return;
  }
  while (true) {
    Refresh();
    co_await engine::WaitForSeconds(m_RefreshRate);
  }
}

void VKR_PrizePoolUpdater::Refresh() {
  if (!m_DisplayText) return;
  const Shared& s = shared();
  dflog::Info(FormatText("waiting for prize pool Ingame: {0} isLeague: {1}", {Flag(s.isInGame), Flag(s.isLeague)}));
  // A match screen shows a pool only in league matches.
  if (s.isInGame && !s.isLeague) return;
  const auto& source = Source();
  if (!source) {
    dflog::Warning("prize pool: no game server client is installed");
    return;
  }
  engine::Ref<VKR_PrizePoolUpdater> self(this);
  source->RequestPrizePool(s.gameTargetID, [self](int amount) {
    // The shared values are updated before the label is checked, so the answer counts even when
    // its label is gone.
    Shared& state = shared();
    state.amount = amount;
    state.count += 1;
    dflog::Info("PrizePool: Update count this session = " + std::to_string(state.count));
    // The label may have gone with its screen while the request was out.
    VKR_PrizePoolUpdater* updater = self.Get();
    if (!updater || !updater->m_DisplayText) return;
    const auto& src = Source();
    updater->m_DisplayText->SetText((src ? src->CurrencyText() : std::string()) + FormatGroupedAmount(state.amount));
    dflog::Info("Pool updated");
  });
}
