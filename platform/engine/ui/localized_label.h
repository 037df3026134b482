#pragma once
// A label whose text is the localised text of a key: set when the layout is built and
// again whenever the language changes (RefreshAll), so a shown screen follows a new
// language at once. Once code writes a text of its own into the label (a name, a
// count), that text stays: a change of language does not put the key's text back.

#include <string>

#include "platform/engine/component.h"

namespace engine::ui {

class Text;

class LocalizedLabel : public Component {
 public:
  std::string key;

  // Sets the label's text from the key in the current language, unless code has
  // since written another text into it.
  void Refresh();
  // Puts a localised label on `text` and shows the key's text.
  static void Attach(Text& text, std::string key);
  // Every localised label of the loaded scenes, shown or not.
  static void RefreshAll();

 private:
  std::string shown_;  // what this label last wrote
};

}  // namespace engine::ui
