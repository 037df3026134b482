#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace engine {

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Render(TotalDuration());
    completed_ = true;
  }
  killed_ = true;
  if (complete && onComplete_) onComplete_();
}

void Tween::ApplyLoop(double played) {
  const double d = LoopDuration();
  if (d <= 0) {
    Apply(0);
    return;
  }
  long long loop = static_cast<long long>(std::floor(played / d));
  double t = played - static_cast<double>(loop) * d;
  const bool finite = loops_ > 0;
  if (finite && loop >= loops_) {  // the end of the last loop
    loop = loops_ - 1;
    t = d;
  }
  while (loopIndex_ < loop) {  // show the end of each loop passed over, then start the next
    const bool reversed = loopType_ == LoopType::Yoyo && loopIndex_ % 2 == 1;
    Apply(reversed ? 0 : d);
    ++loopIndex_;
    Rewind();
  }
  if (loop < loopIndex_) {  // moved back (a sequence rewinding its child)
    loopIndex_ = loop;
    Rewind();
  }
  const bool reversed = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  double local = reversed ? d - t : t;
  local = static_cast<double>(Evaluate(ease_, static_cast<float>(local / d))) * d;
  Apply(local);
}

void Tween::Render(double time) {
  if (time < delay_) return;
  ApplyLoop(time - delay_);
}

bool Tween::Advance(double dt) {
  if (killed_) return false;
  if (Linked()) {
    killed_ = true;
    return false;
  }
  elapsed_ += dt;
  Render(elapsed_);
  if (loops_ > 0 && elapsed_ >= TotalDuration()) {
    completed_ = true;
    killed_ = true;
    if (onComplete_) onComplete_();
    return false;
  }
  return true;
}

void ValueTween::Apply(double t) {
  const float f = duration_ > 0 ? static_cast<float>(t / duration_) : 1.0f;
  set_(from_ + (to_ - from_) * f);
}

Sequence& Sequence::Insert(double at, TweenPtr tween) {
  tween->owned_ = true;
  lastStart_ = at;
  end_ = std::max(end_, at + tween->TotalDuration());
  items_.push_back({at, std::move(tween), {}});
  return *this;
}

Sequence& Sequence::Append(TweenPtr tween) { return Insert(end_, std::move(tween)); }

Sequence& Sequence::Join(TweenPtr tween) { return Insert(lastStart_, std::move(tween)); }

Sequence& Sequence::AppendInterval(double seconds) {
  lastStart_ = end_;
  end_ += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  items_.push_back({end_, nullptr, std::move(callback)});
  return *this;
}

void Sequence::Apply(double t) {
  for (Item& item : items_) {
    if (item.tween) {
      if (t < item.start && !item.shown) continue;
      item.shown = true;
      item.tween->Render(std::clamp(t - item.start, 0.0, item.tween->TotalDuration()));
    } else if (item.start > last_ && item.start <= t && item.callback) {
      item.callback();
    }
  }
  last_ = t;
}

TweenPtr TweenSet::Add(TweenPtr tween) {
  tweens_.push_back(tween);
  return tween;
}

void TweenSet::Update(double deltaTime, double unscaledDeltaTime) {
  // Callbacks may add tweens: those start with the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenPtr t = tweens_[i];  // a callback may kill or add others meanwhile
    if (t->owned_ || t->killed_) continue;
    try {
      t->Advance(t->Unscaled() ? unscaledDeltaTime : deltaTime);
    } catch (const std::exception& e) {
      // One faulty callback ends its own tween, not the others.
      t->killed_ = true;
      dflog::Error(std::string("Exception in a tween: ") + e.what());
    }
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->owned_ || t->killed_; });
}

void TweenSet::KillAll(bool complete) {
  auto all = tweens_;
  for (auto& t : all) t->Kill(complete);
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->killed_; });
}

size_t TweenSet::Count() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->owned_ && !t->killed_; }));
}

namespace tween {

TweenPtr To(std::function<void(float)> set, float from, float to, double duration) {
  return Runtime::Get().Tweens().Add(std::make_shared<ValueTween>(std::move(set), from, to, duration));
}

std::shared_ptr<Sequence> NewSequence() {
  auto s = std::make_shared<Sequence>();
  Runtime::Get().Tweens().Add(s);
  return s;
}

TweenPtr DelayedCall(double seconds, std::function<void()> callback) {
  auto s = NewSequence();
  s->AppendInterval(seconds).AppendCallback(std::move(callback));
  return s;
}

}  // namespace tween
}  // namespace engine
