/*
 * Keeps a chosen index over the options, mirrors it in the caption, and builds the open list from
 * ordinary objects under the outermost canvas. Show makes a blocker over the whole canvas and then
 * one button per option; pressing the blocker just hides the list, while a row hides it and sets
 * the value. The list reference is what marks the drop-down as open, and LateUpdate rebuilds the
 * list when the rects it was laid for change.
 */
#include "platform/engine/ui/dropdown.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

// Climbs to the top without stopping at the first canvas, so the outermost one wins; null when
// there is none.
GameObject* RootCanvasObject(GameObject& o) {
  GameObject* root = nullptr;
  for (GameObject* p = &o; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) root = p;
  return root;
}

RectTransform* Place(GameObject& o, const Rect& canvasRect) {
  auto* rt = o.AddComponent<RectTransform>();
  // With anchors and pivot at the corner, position and size are plain canvas coordinates, provided
  // the parent starts at the canvas origin.
  rt->geometry.anchorMin = rt->geometry.anchorMax = rt->geometry.pivot = {0, 0};
  rt->geometry.anchoredPosition = {canvasRect.x, canvasRect.y};
  rt->geometry.sizeDelta = {canvasRect.width, canvasRect.height};
  return rt;
}

}  // namespace

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, ""});
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) {
    bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    // An index of -1 or an empty option list clears the caption.
    caption->SetText(has ? options[static_cast<size_t>(value_)].text : "");
  }
}

void Dropdown::Set(int value, bool notify) {
  // With three options 7 becomes 2 and -5 becomes -1; with none, any value becomes 0.
  int count = static_cast<int>(options.size());
  // -1 is "nothing chosen": the caption is empty and any option can be picked.
  value = count == 0 ? 0 : std::clamp(value, -1, count - 1);
  if (value == value_) {
    RefreshShownValue();
    return;
  }
  value_ = value;
  // Value and caption are updated before the listeners run, so they see the new state.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  GameObject* root = RootCanvasObject(Owner());
  if (IsExpanded() || !root) return;
  Runtime& runtime = GetRuntime();
  Rect own = WorldRectOf(Owner());
  Rect screen = WorldRectOf(*root);
  listFor_ = own;
  listScreen_ = screen;

  GameObject* list = runtime.CreateObject("Dropdown List", root);
  Place(*list, screen);
  list_ = list;

  // Made before the rows, so they lie over it. Its zero alpha keeps it out of the draw list, but
  // hit-testing does not look at colour.
  GameObject* blocker = runtime.CreateObject("Blocker", list);
  Place(*blocker, screen);
  blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
  blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });

  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = runtime.CreateObject("Item " + std::to_string(i) + ": " + options[i].text, list);
    // For a drop-down at y 100 and 40 high, row 2 starts at 140 + 80 = 220.
    Place(*item, {own.x, own.Bottom() + own.height * static_cast<float>(i), own.width, own.height});
    // A value of -1 turns into a huge size_t and matches no row.
    item->AddComponent<Image>()->color = i == static_cast<size_t>(value_) ? itemChosenColor : itemColor;
    int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick.AddListener([this, index] {
      // Closing first means value listeners find the drop-down already closed.
      Hide();
      SetValue(index);
    });
    GameObject* label = runtime.CreateObject("Item Label", item);
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->color = itemTextColor;
    text->SetText(options[i].text);
    // Raised last, when the row already has its label.
    onItemMade.Invoke(*item);
  }
}

void Dropdown::LateUpdate() {
  GameObject* root = IsExpanded() ? RootCanvasObject(Owner()) : nullptr;
  if (!root || (WorldRectOf(Owner()) == listFor_ && WorldRectOf(*root) == listScreen_)) return;
  Hide();
  Show();
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) {
    // Takes the list out of drawing and hit-testing at once, whenever the destruction itself takes
    // effect.
    list->SetActive(false);
    list->GetRuntime().Destroy(list);
  }
  list_ = nullptr;
}

void Dropdown::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(captionText);
  list_ = nullptr;
}

}  // namespace engine::ui
