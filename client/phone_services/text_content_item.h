#pragma once
// One text block of a content page: a copy of a holder's template, given its text.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/text_target.h"

class TextContentItem : public engine::Component {
 public:
  virtual void UpdateText(const std::string& text, bool show) = 0;
};

// The plain item: a label that shows its text, and shows or hides its object.
class LabelTextItem : public TextContentItem, public engine::TextTarget {
 public:
  void UpdateText(const std::string& text, bool show) override;
  void SetText(std::string_view text) override { text_ = text; }
  const std::string& GetText() const override { return text_; }

 private:
  std::string text_;
};

// The item a content page shows on the screen: the label on its own object takes the
// text (a copy of the template finds its own), and the item is shown or hidden with it.
class ScreenTextItem : public TextContentItem {
 public:
  void UpdateText(const std::string& text, bool show) override;
};
