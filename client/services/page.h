#pragma once
// The base of full screens. A page registers with the UI manager when it wakes, and is
// shown and hidden through its canvas group; its object stays alive while hidden.

#include "client/services/ui_ids.h"
#include "client/services/ui_screen.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class Page : public engine::Component, public ManagedPage {
 public:
  Page_ID PageID = Page_ID::None;  // set in the screen layout
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  // Canvas group on or off, then OnToggle.
  void Toggle(bool on, const StateData& state);

  Page_ID PageId() const override { return PageID; }
  engine::Component& AsComponent() override { return *this; }
  void OnToggle(bool /*on*/, const StateData& /*state*/) override {}

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}

  void Awake() final;
  void Start() final { OnStart(); }

 private:
  void InternalToggle(bool on) override;
};

// Adds the page `T` to `o` as the page `id` (the layouts' component types make pages so).
template <class T>
T* AddPage(engine::GameObject& o, Page_ID id) {
  auto* page = o.AddComponent<T>();
  page->PageID = id;
  return page;
}
