#pragma once
// A label whose text is the localised text of a key: set when the layout is built and
// again whenever the language changes (RefreshAll), so a shown screen follows a new
// language at once.

#include <string>

#include "platform/engine/component.h"

namespace engine::ui {

class LocalizedLabel : public Component {
 public:
  std::string key;

  // Sets the label's text from the key in the current language.
  void Refresh();
  // Every localised label of the loaded scenes, shown or not.
  static void RefreshAll();
};

}  // namespace engine::ui
