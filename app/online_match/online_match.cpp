#include "app/online_match/online_match.h"

#include <algorithm>
#include <iterator>

#include "platform/sim/input.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/room_steps/room_step.h"

namespace online {

namespace {

// The widest lead: a second of steps, and well inside how far ahead the server takes inputs.
constexpr int64_t kMostLeadMs = 1000;
constexpr int32_t kMostLeadSteps = 240;
// Room over the slowest round trip of late, for the jitter of a loaded machine.
constexpr int64_t kLeadMarginMs = 20;
constexpr int64_t kRoundTripWindowMs = 1000;

}  // namespace

replay::InputLog Header(const autoplay::MatchOptions& options) {
  std::vector<RuntimePlayer> players(2);
  for (int slot = 0; slot < 2; ++slot) {
    players[static_cast<size_t>(slot)].ID = "p" + std::to_string(slot + 1);
    players[static_cast<size_t>(slot)].Nickname = "Player " + std::to_string(slot + 1);
    players[static_cast<size_t>(slot)].Player = 1;
  }
  return replay::NewInputLog(autoplay::BotMatchConfig(options), players);
}

std::unique_ptr<OnlineMatch> OnlineMatch::Create(rooms::RoomClient& client, const Options& options, std::string& error) {
  std::unique_ptr<OnlineMatch> m(new OnlineMatch(client, options));
  m->runner_ = replay::MatchRunner::Create(Header(options.Match), error);
  if (!m->runner_) return nullptr;
  client.AddCallbackTarget(m.get());
  return m;
}

OnlineMatch::~OnlineMatch() { client_.RemoveCallbackTarget(this); }

int32_t OnlineMatch::Slot() const {
  const rooms::Player* p = client_.LocalPlayer();
  if (!p) return -1;
  return p->ActorNumber <= rooms::proto::kSlots ? p->ActorNumber - 1 : rooms::proto::kSlots;
}

void OnlineMatch::OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) {
  // After a rejoin the log comes again from the start: keep what is new.
  int32_t expect = runner_->StepsDone() + static_cast<int32_t>(pending_.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    const int32_t n = first + static_cast<int32_t>(i);
    if (n < expect) continue;
    if (n > expect) {
      error_ = "a gap in the confirmed steps before step " + std::to_string(n);
      return;
    }
    pending_.push_back(steps[i]);
    ++expect;
  }
}

void OnlineMatch::OnDesync(int32_t step, uint64_t slot0, uint64_t slot1) {
  if (desyncStep_ < 0) desyncStep_ = step;
  const int32_t slot = Slot();
  if (slot >= 0 && slot < rooms::proto::kSlots) told_ = Told{step, slot == 0 ? slot0 : slot1, slot == 0 ? slot1 : slot0};
}

// The room's log replayed afresh takes the place of this side's simulation. The server
// tells only the side its own replay disagrees with, so the replay gives the other
// side's checksum; one that gives this side's own was told for a mismatch the server
// did not judge (a room without a referee tells both), and a replay that gives neither
// cannot be followed here.
void OnlineMatch::Resync() {
  const Told t = *told_;
  told_.reset();
  uint64_t replayed = 0;
  std::string error;
  if (!runner_->Resync(played_, t.Step, replayed, error)) {
    error_ = "the room's log cannot be replayed: " + error;
    return;
  }
  if (replayed != t.Theirs) {
    if (replayed != t.Mine)
      error_ = "this side cannot follow the match: its replay of the room's log differs at step " + std::to_string(t.Step);
    return;
  }
  ++resyncs_;
  // An end this side saw may not have been the match's: the replay says where it stands.
  if (Ended()) {
    if (runner_->CurrentMatch().Phase == MatchPhase::MatchEnd) {
      result_ = autoplay::ResultLine(runner_->CurrentMatch(), endStep_, runner_->Checksum());
    } else {
      endStep_ = -1;
      result_.clear();
    }
  }
}

int32_t OnlineMatch::Lead() const {
  // The server takes a slot as not present for a step once the step has waited its
  // time-out from the one before. With a lead shorter than the round trip, every few
  // steps wait a whole round trip for this side's input, and on a loaded machine that
  // passes the time-out: the input arrives late and is dropped. A lead past the round
  // trip lets the inputs go at the pace, a step apart. Unpaced, the round trip gates
  // any lead alike.
  const int32_t least = std::max<int32_t>(0, options_.InputDelay);
  if (options_.StepsPerSecond <= 0) return least;
  const int32_t most = std::max<int32_t>(least, static_cast<int32_t>(std::min<int64_t>(kMostLeadSteps, kMostLeadMs * options_.StepsPerSecond / 1000)));
  const int32_t trip = RoundTripMs();
  // Not measured yet: the widest (the inputs still go at the pace).
  if (trip < 0) return most;
  const int64_t ms = trip + trip / 2 + kLeadMarginMs;
  return static_cast<int32_t>(std::clamp<int64_t>((ms * options_.StepsPerSecond + 999) / 1000, least, most));
}

void OnlineMatch::MeasureRoundTrips(int64_t nowMs) {
  // The newest step confirmed: every input sent for it or before has made its round trip.
  const int32_t newest = runner_->StepsDone() + static_cast<int32_t>(pending_.size()) - 1;
  // A catch-up after a rejoin would count the time away.
  const bool catchingUp = pending_.size() > 16;
  for (; !sentAt_.empty() && sentAt_.front().first <= newest; sentAt_.pop_front()) {
    if (catchingUp) continue;
    if (nowMs - windowFrom_ >= kRoundTripWindowMs) {
      roundTripBefore_ = roundTripNow_;
      roundTripNow_ = -1;
      windowFrom_ = nowMs;
    }
    roundTripNow_ = std::max(roundTripNow_, static_cast<int32_t>(std::min<int64_t>(nowMs - sentAt_.front().second, INT32_MAX)));
  }
}

void OnlineMatch::Update(int64_t nowMs) {
  if (!error_.empty()) return;
  MeasureRoundTrips(nowMs);
  // Catching up (after a rejoin) reports only the last checksum of the batch, so the replay
  // does not crowd out this side's live inputs.
  const bool catchingUp = pending_.size() > 16;
  if (told_) Resync();
  if (!error_.empty()) return;
  while (!pending_.empty() && !Ended()) {
    const rooms::proto::ConfirmedStep& c = pending_.front();
    const replay::LoggedStep step = replay::FromConfirmedStep(c);
    pending_.pop_front();
    const int32_t n = runner_->StepsDone();
    if (!runner_->Step(step, error_)) return;
    played_.push_back(step);
    if (n == options_.AlterAtStep) runner_->Current().RNG().NextUInt32();
    if (Slot() >= 0 && Slot() < rooms::proto::kSlots && (!catchingUp || pending_.empty())) client_.SendChecksum(n, runner_->Checksum());
    if (runner_->CurrentMatch().Phase == MatchPhase::MatchEnd || runner_->StepsDone() == options_.StopAfterSteps) {
      endStep_ = runner_->StepsDone();
      result_ = autoplay::ResultLine(runner_->CurrentMatch(), endStep_, runner_->Checksum());
    }
  }
  const int32_t slot = Slot();
  if (Ended() || slot < 0 || slot >= rooms::proto::kSlots || !pending_.empty()) return;
  // The server settles the match this side declares it plays (the same text again after a rejoin).
  if (!declared_) declared_ = client_.SetLocalPlayerProperties({{std::string(rooms::kMatchHeaderKey), replay::DeclaredHeader(Header(options_.Match))}});
  if (startedAt_ < 0) {
    startedAt_ = nowMs;
    pacedFrom_ = runner_->StepsDone();
  }
  // Inputs for steps the server has confirmed already would come too late.
  nextSend_ = std::max(nextSend_, runner_->StepsDone());
  int32_t last = runner_->StepsDone() + Lead();
  if (options_.StepsPerSecond > 0)
    last = static_cast<int32_t>(std::min<int64_t>(last, pacedFrom_ + (nowMs - startedAt_) * options_.StepsPerSecond / 1000));
  if (nextSend_ > last) return;
  const replay::SlotStep mine = autoplay::Autopilot(slot, options_.Match.Seed)(*runner_)[static_cast<size_t>(slot)];
  const sim::Input in{{mine.Angle, mine.Power}};
  std::vector<rooms::proto::SlotStep> inputs;
  for (int32_t step = nextSend_; step <= last; ++step) {
    // A command goes with the last step of the run, once: the autopilot decides it again from
    // each frame until the frame shows it, so while one is on its way the next waits for it.
    const bool command = !mine.Command.empty() && step == last && commandStep_ < runner_->StepsDone();
    if (command) commandStep_ = step;
    inputs.push_back({in.Packed(), command ? sim::kInputCommand : sim::kInputNone, command ? mine.Command : std::vector<uint8_t>{}});
  }
  // One message for the run (at most what one carries).
  for (size_t at = 0; at < inputs.size(); at += 1 + rooms::proto::kMaxInputsAhead) {
    const size_t end = std::min(inputs.size(), at + 1 + rooms::proto::kMaxInputsAhead);
    client_.SendInputs(nextSend_ + static_cast<int32_t>(at), {std::make_move_iterator(inputs.begin() + static_cast<std::ptrdiff_t>(at)),
                                                               std::make_move_iterator(inputs.begin() + static_cast<std::ptrdiff_t>(end))});
  }
  for (int32_t step = nextSend_; step <= last; ++step) sentAt_.emplace_back(step, nowMs);
  nextSend_ = last + 1;
}

}  // namespace online
