#pragma once
// A row of header buttons that switch between content panels: one panel shown at a
// time; choosing a header shows its panel and reports the tab's id.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/text_target.h"

struct TabProfile {
  int id = 0;
  std::string name;
  engine::Ref<engine::ui::Button> btnHeader;
  engine::TextTarget* textHeader = nullptr;
  engine::Ref<engine::GameObject> isOnObject;  // the "selected" look of the header
  engine::Ref<engine::CanvasGroup> canvasContent;
  engine::Ref<engine::GameObject> canvasRect;

  // Sets the title and makes the header call `onClickEvent` only.
  void Init(const std::string& title, std::function<void()> onClickEvent);
  void SetActiveTab(bool on);
};

class TabManager : public engine::Component {
 public:
  using OnEventChangedTabContent = std::function<void(int id)>;

  std::vector<TabProfile> tabs;
  bool initOnStart = true;
  int defaultId = 0;
  OnEventChangedTabContent onChangedTabContent;

  virtual void Init();
  virtual void Init(OnEventChangedTabContent onPassChangedContent);
  // Shows the first tab with this id and reports it; nothing when no tab has it.
  virtual void SelectTabById(int id);

 protected:
  void Start() override {
    if (initOnStart) Init();
  }
  void RemapReferences(const engine::CloneMap& map) override;
};
