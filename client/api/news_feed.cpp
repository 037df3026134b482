/*
 * A state machine driven by frame time that runs FadeIn, Show, FadeOut, Gap and then FadeIn again.
 * Update adds up the time spent in the current phase, and Enter resets it on each change and puts
 * up the next line when a fade-in begins. Restart fills the lines first, because Enter indexes
 * into them.
 */
#include "client/api/news_feed.h"

#include <algorithm>

#include "platform/engine/runtime.h"

// Gives at least one line even for empty text, which the modulo in Enter relies on. Empty parts
// are kept: "a||b" gives "a", "" and "b".
std::vector<std::string> NewsFeed::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    lines.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return lines;
    start = bar + 1;
  }
}

void NewsFeed::Restart() {
  _contents = SplitLines(localize ? localize(kNewsKey) : std::string(kNewsKey));
  index_ = 0;
  Enter(Phase::FadeIn);
}

void NewsFeed::Enter(Phase phase) {
  phase_ = phase;
  elapsed_ = 0;
  if (phase == Phase::FadeIn) {
    if (_newsText) _newsText->SetText(_contents[index_]);
    index_ = (index_ + 1) % _contents.size();
    SetOpacity(0);
  }
}

// Shows a line, fades it in, keeps it, fades it out, pauses, and shows the next.
void NewsFeed::Update() {
  if (phase_ == Phase::Idle) return;
  elapsed_ += engine::Time::DeltaTime();
  // The tiny tolerance ends a phase on time when the summed frame times fall short by rounding.
  const auto over = [&](double seconds) { return elapsed_ + 1e-9 >= seconds; };
  switch (phase_) {
    case Phase::FadeIn:
      SetOpacity(static_cast<float>(std::min(1.0, elapsed_ / kFadeInSeconds)));
      if (over(kFadeInSeconds)) Enter(Phase::Show);
      break;
    case Phase::Show:
      if (over(_contentDelay)) Enter(Phase::FadeOut);
      break;
    case Phase::FadeOut:
      SetOpacity(static_cast<float>(std::max(0.0, 1.0 - elapsed_ / kFadeOutSeconds)));
      if (over(kFadeOutSeconds)) Enter(Phase::Gap);
      break;
    case Phase::Gap:
      if (over(kGapSeconds)) Enter(Phase::FadeIn);
      break;
    case Phase::Idle:
      break;
  }
}
