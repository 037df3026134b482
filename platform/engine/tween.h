#pragma once
// Tweens: a value moved from one end to the other over time on an easing curve, and
// sequences of them, driven by the main loop's time (after Update, before LateUpdate).
//
//   auto t = engine::tween::To([&](float v) { image.color.a = v; }, 0, 1, 0.3);
//   t->SetEase(Ease::OutQuad).SetLink(image.Token()).OnComplete([&] { ... });
//
// A tween plays once it is made (after its delay); it ends by completing (its end
// value applied, OnComplete called) or by Kill. A linked tween dies silently with
// the object it is linked to. A tween appended to a sequence is played by it alone.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/ref.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
  Tween& SetDelay(double seconds) { delay_ = seconds; return *this; }
  // loops < 0 plays forever (never completes).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  // Real time instead of game time: it plays on while the game is paused.
  Tween& SetUnscaled(bool unscaled) { unscaled_ = unscaled; return *this; }
  Tween& SetLink(LifeToken token) { link_ = std::move(token); linked_ = true; return *this; }
  Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }

  // Stops it; with `complete` its end is applied and OnComplete called first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return completed_; }
  bool Unscaled() const { return unscaled_; }

  // One loop, and all of them (with the delay); a tween that loops forever counts one loop.
  virtual double LoopDuration() const = 0;
  double TotalDuration() const { return delay_ + LoopDuration() * (loops_ > 0 ? loops_ : 1); }
  double Elapsed() const { return elapsed_; }

  // Moves time on by `dt` seconds; false once it has ended.
  bool Advance(double dt);
  // Shows the tween at `time` seconds from its start (delay included), without callbacks of its own end.
  void Render(double time);

 protected:
  Tween() = default;
  // Shows the state `t` seconds into one loop (0..LoopDuration), eased.
  virtual void Apply(double t) = 0;
  // A new loop begins (a sequence fires its callbacks again).
  virtual void Rewind() {}

 private:
  friend class TweenSet;
  friend class Sequence;
  void ApplyLoop(double played);
  bool Linked() const { return linked_ && !(link_ && *link_); }

  Ease ease_ = Ease::Linear;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  LifeToken link_;
  bool linked_ = false;
  std::function<void()> onComplete_;

  double elapsed_ = 0;
  long long loopIndex_ = 0;
  bool killed_ = false;
  bool completed_ = false;
  bool owned_ = false;  // played by a sequence, not by the set
};
using TweenPtr = std::shared_ptr<Tween>;

// A float from `from` to `to` handed to a setter.
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<void(float)> set, float from, float to, double duration)
      : set_(std::move(set)), from_(from), to_(to), duration_(duration) {}
  double LoopDuration() const override { return duration_; }

 protected:
  void Apply(double t) override;

 private:
  std::function<void(float)> set_;
  float from_, to_;
  double duration_;
};

// Tweens, pauses and callbacks one after another (Append) or alongside the last one (Join).
class Sequence final : public Tween {
 public:
  Sequence& Append(TweenPtr tween);
  Sequence& Join(TweenPtr tween);
  Sequence& Insert(double at, TweenPtr tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  double LoopDuration() const override { return end_; }

 protected:
  void Apply(double t) override;
  void Rewind() override { last_ = -1; }

 private:
  struct Item {
    double start;
    TweenPtr tween;                 // null for a callback
    std::function<void()> callback;
    bool shown = false;
  };
  double end_ = 0;
  double lastStart_ = 0;
  double last_ = -1;
  std::vector<Item> items_;
};

// The running tweens of one runtime.
class TweenSet {
 public:
  TweenPtr Add(TweenPtr tween);
  // Advances every tween by the game or real step; ended ones are dropped.
  void Update(double deltaTime, double unscaledDeltaTime);
  void KillAll(bool complete = false);
  size_t Count() const;

 private:
  std::vector<TweenPtr> tweens_;
};

// Tweens on the current runtime.
namespace tween {
TweenPtr To(std::function<void(float)> set, float from, float to, double duration);
std::shared_ptr<Sequence> NewSequence();
TweenPtr DelayedCall(double seconds, std::function<void()> callback);
}  // namespace tween

}  // namespace engine
