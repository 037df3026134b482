#pragma once
// The process-wide card event of the menus: a trigger with a text tells every
// card holder that listens to load its card assets for that text. The menus raise
// it and the asset subsystem's card holders listen, so it sits below both.

#include <functional>
#include <string>

#include "platform/engine/event.h"

struct MenuCardEvent {
  static engine::Event<const std::string&>& OnEvent();
  static engine::ListenerId Register(std::function<void(const std::string&)> callback) {
    return OnEvent().AddListener(std::move(callback));
  }
  static void Unregister(engine::ListenerId id) { OnEvent().RemoveListener(id); }
  static void Trigger(const std::string& n) { OnEvent().Invoke(n); }
};
