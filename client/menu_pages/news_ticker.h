#pragma once
// The main menu's news line: a news feed cycling the localised news in a text,
// started again in the new language whenever the language changes.

#include "client/api/news_feed.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class NewsTicker : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _newsText;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<NewsFeed> feed_;
  engine::ListenerId languageListener_ = 0;
};
