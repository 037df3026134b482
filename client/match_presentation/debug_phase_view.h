#pragma once
// A tester's text view of the running match: "<phase> <score 1> <score 2>" from the
// verified frame, while a game runs. It changes nothing.

#include "client/match_presentation/match_feed.h"
#include "platform/engine/ui/text.h"

class DebugMatchPhaseView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  bool start = false;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
};
