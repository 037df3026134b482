#pragma once
// An unread badge on the event hub (+1/-1 under its key) that starts from what
// the chat holds when it is shown: the private tab's from the unread private
// texts, the chat button's from those and the unseen mentions.

#include "client/service_pages/small_components.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class UnreadBadge : public ItemCounter {
 public:
  enum class Source { Private, All };
  Source source = Source::All;
  engine::Ref<engine::ui::Text> label;

  static int Held(Source source);

 protected:
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
