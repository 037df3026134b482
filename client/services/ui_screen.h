#pragma once
// What the page and widget manager uses of a screen. The page and widget bases of the
// menus implement these; the manager knows screens only through them.

#include <any>
#include <string>

#include "client/services/ui_ids.h"
#include "platform/engine/component.h"

// The state handed to a screen when it is shown or hidden; empty for none.
using StateData = std::any;

class ManagedPage {
 public:
  virtual ~ManagedPage() = default;
  virtual Page_ID PageId() const = 0;
  // Canvas group on or off, nothing else.
  virtual void InternalToggle(bool on) = 0;
  virtual void OnToggle(bool on, const StateData& state) = 0;
  virtual engine::Component& AsComponent() = 0;
  // The phone's back key while the page is shown: true when the page stepped back
  // within itself (a form's earlier step), false to leave the page.
  virtual bool StepBack() { return false; }
};

class ManagedWidget {
 public:
  virtual ~ManagedWidget() = default;
  virtual Widget_ID WidgetId() const = 0;
  // Canvas group, then OnToggle.
  virtual void Toggle(bool on, const StateData& state) = 0;
  virtual void OnWidgetExistAlready(const StateData& state) = 0;
  virtual engine::Component& AsComponent() = 0;
};
