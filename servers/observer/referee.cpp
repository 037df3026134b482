#include "servers/observer/referee.h"

#include "platform/log/log.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/replay/match_runner.h"
#include "simulation/room_steps/room_step.h"
#include "simulation/rules/enum_names.h"

namespace observersrv {

namespace {

// Outcomes kept for rooms whose match is over, the oldest forgotten first.
constexpr size_t kOutcomesKept = 4096;
// Checksums of the latest steps kept to judge a mismatch reported after the replay passed it.
constexpr size_t kRecentChecksums = 4096;
// Steps after a side was told it went wrong in which it is not told again (its checksums on the way).
constexpr int32_t kRetellAfter = 600;
constexpr const char* kNeverJoined = "a player never joined the match";

}  // namespace

// One room's match as the replay follows it.
struct Referee::Game {
  roomsrv::MatchStart Match;
  std::unique_ptr<replay::MatchRunner> Runner;
  int32_t UpdateRate = 60;
  bool Done = false;
  std::deque<uint64_t> Recent;  // the checksums after steps RecentFrom, RecentFrom + 1, ...
  int32_t RecentFrom = 0;
  std::map<int32_t, Checksums> Disputed;  // mismatches at steps the replay has not reached
  // The step each side last heard it went wrong at: it then takes the room's log afresh,
  // and hears again only of a step well past the checksums it sent meanwhile.
  std::array<int32_t, rooms::proto::kSlots> ToldAt{-1, -1};
  // The header and every step replayed, when the ledger keeps the room's log.
  std::optional<replay::InputLog> Kept;

  // Empty when the match can be followed, else why not.
  std::string Begin() {
    if (Match.Headers[0] != Match.Headers[1]) return "the players declared different matches";
    const auto header = replay::ReadDeclaredHeader(Match.Headers[0]);
    if (!header) return "the declared match cannot be read";
    std::string error;
    Runner = replay::MatchRunner::Create(*header, error);
    if (!Runner) return "the declared match cannot be built: " + error;
    UpdateRate = header->UpdateRate;
    if (Kept) {
      Kept = *header;
      Kept->Steps.clear();
      Kept->Checksums.clear();
    }
    return {};
  }

  std::optional<uint64_t> ChecksumAfter(int32_t step) const {
    if (step < RecentFrom || step >= RecentFrom + static_cast<int32_t>(Recent.size())) return std::nullopt;
    return Recent[static_cast<size_t>(step - RecentFrom)];
  }

  // False, with the reason, when the step cannot be applied.
  bool Step(const rooms::proto::ConfirmedStep& confirmed, std::string& error) {
    replay::LoggedStep step = replay::FromConfirmedStep(confirmed);
    if (!Runner->Step(step, error)) return false;
    if (Kept) Kept->Steps.push_back(std::move(step));
    Recent.push_back(Runner->Checksum());
    if (Recent.size() > kRecentChecksums) {
      Recent.pop_front();
      ++RecentFrom;
    }
    return true;
  }
  bool Over() { return Runner->CurrentMatch().Phase == MatchPhase::MatchEnd; }
  // A match a player never joined (his data never came) was not played: nobody won or drew it.
  bool NeverPlayed() { return Runner->CurrentMatch().EndReason == MatchEndReason::NotReady; }

  server::SettledMatch Result() {
    const ::Match& m = Runner->CurrentMatch();
    server::SettledMatch s;
    s.room = Match.Room;
    s.players = Match.Players;
    for (size_t k = 0; k < 2; ++k) {
      s.goals[k] = m.Players[k].Score;
      s.turnSeconds[k] = static_cast<double>(m.Players[k].TurnDuration) / static_cast<double>(UpdateRate > 0 ? UpdateRate : 60);
    }
    s.seconds = static_cast<double>(Runner->StepsDone()) / static_cast<double>(UpdateRate > 0 ? UpdateRate : 60);
    s.winnerSlot = m.Winner.IsValid() ? m.Winner.Slot() : -1;
    if (Kept) s.log = replay::WriteInputLog(*Kept);
    s.reason = std::string(rules::NameOf(m.EndReason));
    s.line = autoplay::ResultLine(m, Runner->StepsDone(), Runner->Checksum());
    return s;
  }
};

Referee::Referee(std::shared_ptr<server::MatchLedger> ledger, TellDesynced tell)
    : ledger_(std::move(ledger)), tell_(std::move(tell)), worker_([this] { Run(); }) {}

Referee::~Referee() { Stop(); }

void Referee::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Referee::Push(Event e) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(e));
  }
  wake_.notify_one();
}

void Referee::Started(const roomsrv::MatchStart& match, const roomsrv::StepLog& log) { Push(StartEvent{match, log}); }
void Referee::Confirmed(const std::string& room, int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) {
  Push(StepsEvent{room, first, {steps.begin(), steps.end()}});
}
void Referee::Mismatch(const std::string& room, int32_t step, const Checksums& checksums) { Push(MismatchEvent{room, step, checksums}); }
void Referee::Ended(const std::string& room) { Push(EndEvent{room}); }

std::optional<std::string> Referee::Outcome(const std::string& room) const {
  std::lock_guard lock(mutex_);
  const auto it = outcomes_.find(room);
  if (it == outcomes_.end()) return std::nullopt;
  return it->second;
}

bool Referee::Drain(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
}

void Referee::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) break;
    std::deque<Event> batch;
    batch.swap(queue_);
    busy_ = true;
    lock.unlock();
    for (Event& e : batch) Handle(e);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  // What the server stops in the middle of, it cannot settle: the next start voids it with
  // the backend's leftovers.
}

void Referee::Finish(Game& g, std::string outcome) {
  g.Done = true;
  g.Disputed.clear();
  g.Runner.reset();  // a finished match keeps no simulation
  g.Kept.reset();
  std::lock_guard lock(mutex_);
  if (outcomes_.emplace(g.Match.Room, outcome).second) outcomeOrder_.push_back(g.Match.Room);
  else outcomes_[g.Match.Room] = outcome;
  while (outcomeOrder_.size() > kOutcomesKept) {
    outcomes_.erase(outcomeOrder_.front());
    outcomeOrder_.pop_front();
  }
}

void Referee::Judge(Game& g, int32_t step, const Checksums& reported, uint64_t mine) {
  for (size_t k = 0; k < reported.size(); ++k) {
    if (reported[k] == mine || (g.ToldAt[k] >= 0 && step <= g.ToldAt[k] + kRetellAfter)) continue;
    g.ToldAt[k] = step;
    tell_(g.Match.Room, static_cast<int>(k), step, reported);
  }
}

void Referee::Handle(Event& e) {
  const auto voidGame = [&](Game& g, const std::string& why) {
    if (g.Done) return;
    dflog::Warning("referee: the match of room " + g.Match.Room + " is void: " + why);
    if (ledger_) ledger_->Void({g.Match.Room, g.Match.Players, why});
    Finish(g, "void: " + why);
  };
  // Applies steps from `first`; settles the match at its end.
  const auto feed = [&](Game& g, int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) {
    for (size_t i = 0; i < steps.size() && !g.Done; ++i) {
      const int32_t n = first + static_cast<int32_t>(i);
      if (n < g.Runner->StepsDone()) continue;
      if (n > g.Runner->StepsDone()) return voidGame(g, "the log has a gap before step " + std::to_string(n));
      std::string error;
      if (!g.Step(steps[i], error)) return voidGame(g, "step " + std::to_string(n) + " cannot be replayed: " + error);
      if (const auto d = g.Disputed.find(n); d != g.Disputed.end()) {
        const uint64_t mine = *g.ChecksumAfter(n);
        Judge(g, n, d->second, mine);
        g.Disputed.erase(d);
      }
      if (g.Over() && g.NeverPlayed()) return voidGame(g, kNeverJoined);
      if (g.Over()) {
        const server::SettledMatch settled = g.Result();
        dflog::Info("referee: room " + g.Match.Room + " settled: " + settled.line);
        if (ledger_) ledger_->Settle(settled);
        Finish(g, settled.line);
      }
    }
  };
  std::visit(
      [&](auto& ev) {
        using T = std::decay_t<decltype(ev)>;
        if constexpr (std::is_same_v<T, StartEvent>) {
          auto g = std::make_unique<Game>();
          g->Match = ev.Match;
          if (ledger_ && ledger_->KeepsLog(ev.Match.Room)) g->Kept.emplace();
          Game& game = *g;
          games_[ev.Match.Room] = std::move(g);
          {
            std::lock_guard lock(mutex_);
            outcomes_.erase(ev.Match.Room);
          }
          if (const std::string why = game.Begin(); !why.empty()) return voidGame(game, why);
          ev.Log.Read(512, [&](int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) { feed(game, first, steps); });
        } else {
          const auto it = games_.find(ev.Room);
          if (it == games_.end()) {
            // A room whose match was never declared by both players: whatever was made for it was not played.
            if constexpr (std::is_same_v<T, EndEvent>) {
              if (ledger_) ledger_->VoidUnplayed(ev.Room, "the room closed before its match began");
            }
            return;
          }
          Game& g = *it->second;
          if constexpr (std::is_same_v<T, StepsEvent>) {
            if (!g.Done) feed(g, ev.First, ev.Steps);
          } else if constexpr (std::is_same_v<T, MismatchEvent>) {
            if (g.Done) return;
            if (const auto mine = g.ChecksumAfter(ev.Step)) {
              Judge(g, ev.Step, ev.Sums, *mine);
            } else if (ev.Step >= g.Runner->StepsDone()) {
              g.Disputed[ev.Step] = ev.Sums;
            }
          } else {
            voidGame(g, "the room closed before its match ended");
            games_.erase(it);
          }
        }
      },
      e);
}

std::variant<server::SettledMatch, std::string> Referee::Settle(const roomsrv::MatchStart& match, const roomsrv::StepLog& log) {
  Game g;
  g.Match = match;
  if (std::string why = g.Begin(); !why.empty()) return why;
  std::optional<server::SettledMatch> settled;
  std::string failure;
  log.Read(512, [&](int32_t, std::span<const rooms::proto::ConfirmedStep> steps) {
    for (const auto& step : steps) {
      if (settled || !failure.empty()) return;
      if (!g.Step(step, failure)) return;
      if (g.Over() && g.NeverPlayed()) failure = kNeverJoined;
      else if (g.Over()) settled = g.Result();
    }
  });
  if (settled) return *settled;
  return failure.empty() ? std::string("the log ends before the match did") : failure;
}

}  // namespace observersrv
