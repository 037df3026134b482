#include "client/api/news_feed.h"

#include <algorithm>

#include "platform/engine/runtime.h"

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
  if (running_) StopRoutine(running_);
  running_ = StartRoutine(Cycle());
}

engine::Routine NewsFeed::Fade(float from, float to, double seconds) {
  double elapsed = 0;
  while (elapsed < seconds) {
    if (setOpacity) setOpacity(from + (to - from) * static_cast<float>(elapsed / seconds));
    co_await engine::NextFrame();
    elapsed += engine::Time::DeltaTime();
  }
  if (setOpacity) setOpacity(to);
}

engine::Routine NewsFeed::Cycle() {
  _contents = SplitLines(localize ? localize(kNewsKey) : std::string(kNewsKey));
  std::size_t index = 0;
  while (true) {
    if (_newsText) _newsText->SetText(_contents[index]);
    co_await Fade(0, 1, kFadeInSeconds);
    index = (index + 1) % _contents.size();
    co_await engine::WaitForSeconds(_contentDelay);
    co_await Fade(1, 0, kFadeOutSeconds);
    co_await engine::WaitForSeconds(kGapSeconds);
  }
}
