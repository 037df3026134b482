#pragma once
// The start-up scene's routing: once the content is downloaded the state becomes
// INITIALIZED and the stored credentials log the player in; TAVRINLOGIN opens the
// log-in page.

#include "platform/engine/component.h"

class SceneHandler_Splash : public engine::Component {
 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowLogin();
  void AutoLogin();
};
