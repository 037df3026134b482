#pragma once
// The settings control that steps through the languages with a left and a right
// button (wrapping at both ends) and shows the current language's native name.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/text_target.h"

class LanguageChanger : public engine::Component {
 public:
  int indexOfLanguage = 0;
  engine::TextTarget* textLanguageNativeName = nullptr;

  void OnLeftButton();
  void OnRightButton();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowName();

  engine::ListenerId listener_ = 0;
};
