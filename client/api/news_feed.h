#pragma once
// Cycles the localised news lines ("NEWS.Main", lines split at "|") in a text:
// each line fades in, stays, fades out, and the next one follows.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/text_target.h"

class NewsFeed : public engine::Component {
 public:
  static constexpr const char* kNewsKey = "NEWS.Main";
  static constexpr double kFadeInSeconds = 0.5, kFadeOutSeconds = 1.0, kGapSeconds = 1.0;

  engine::TextTarget* _newsText = nullptr;
  std::function<void(float)> setOpacity;                       // the text's opacity, 0 to 1
  std::function<std::string(const std::string&)> localize;     // the localised text of a key
  double _contentDelay = 7;
  std::vector<std::string> _contents;

  // Starts the cycle again from the first line (the language changed).
  void Restart();
  static std::vector<std::string> SplitLines(const std::string& text);

 protected:
  void Start() override { Restart(); }
  void Update() override;

 private:
  enum class Phase { Idle, FadeIn, Show, FadeOut, Gap };
  void Enter(Phase phase);
  void SetOpacity(float value) {
    if (setOpacity) setOpacity(value);
  }

  Phase phase_ = Phase::Idle;
  double elapsed_ = 0;
  std::size_t index_ = 0;
};
