#include "platform/engine/ui/ui_driver.h"

#include <algorithm>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/rect_mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

void Collect(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (GameObject* c : o.Children()) Collect(*c, out);
}

// Every object of the loaded scenes, in drawing order.
std::vector<GameObject*> AllObjects(const Runtime& runtime) {
  std::vector<GameObject*> out;
  for (Scene* scene : runtime.LoadedScenes())  // the kept objects' scene is among them
    for (GameObject* root : scene->RootObjects()) Collect(*root, out);
  return out;
}

// The control a label belongs to: its nearest selectable parent, or itself.
GameObject* ControlOf(GameObject* labelObject) {
  for (GameObject* o = labelObject; o; o = o->Parent())
    if (o->GetComponent<Selectable>()) return o;
  return labelObject;
}

bool Within(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

void UiDriver::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) {
    clock_.Advance(dt);
    runtime_.RunFrame();
  }
}

void UiDriver::Seconds(double seconds, double dt) {
  int frames = static_cast<int>(seconds / dt + 0.5);
  Frames(frames < 1 ? 1 : frames, dt);
}

GameObject* UiDriver::FindAny(std::string_view name) const {
  for (GameObject* o : AllObjects(runtime_))
    if (o->Name() == name && !o->IsDestroyed()) return o;
  return nullptr;
}

GameObject* UiDriver::Find(std::string_view nameOrLabel) const {
  Canvas::ForceUpdateCanvases();
  auto all = AllObjects(runtime_);
  // Later objects are drawn over earlier ones: prefer the topmost match.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->Name() == nameOrLabel && engine::ui::IsShown(**it)) return *it;
  // "Parent/Child": the child of that name under an ancestor of that name (two selectors' "Next").
  if (const size_t slash = nameOrLabel.rfind('/'); slash != std::string_view::npos && slash > 0) {
    const std::string_view parent = nameOrLabel.substr(0, slash), child = nameOrLabel.substr(slash + 1);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if ((*it)->Name() != child || !engine::ui::IsShown(**it)) continue;
      for (const GameObject* up = (*it)->Parent(); up; up = up->Parent())
        if (up->Name() == parent) return *it;
    }
  }
  GameObject* partial = nullptr;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const Text* t = (*it)->GetComponent<Text>();
    if (!t || !engine::ui::IsShown(**it)) continue;
    std::string shown = t->ShownText();
    if (shown == nameOrLabel) return ControlOf(*it);
    if (!partial && !nameOrLabel.empty() && shown.find(nameOrLabel) != std::string::npos)
      partial = ControlOf(*it);
  }
  return partial;
}

GameObject& UiDriver::Get(std::string_view nameOrLabel) const {
  if (GameObject* o = Find(nameOrLabel)) return *o;
  throw UiDriverError("nothing shown is named or labelled \"" + std::string(nameOrLabel) +
                      "\"; the screen shows:\n" + Screen());
}

namespace {

// Where a part of a one-line label is shown: the middle of that part (a link in a line).
Vec2 PlaceOfPart(const GameObject& target, std::string_view part) {
  const Rect box = WorldRectOf(target);
  const Text* text = target.GetComponent<Text>();
  if (!text || part.empty()) return box.Center();
  const std::string shown = text->ShownText();
  const size_t at = shown.find(part);
  if (at == std::string::npos || shown == part || shown.find('\n') != std::string::npos) return box.Center();
  const float from = text->OffsetOf(at, box.width), to = text->OffsetOf(at + part.size(), box.width);
  if (from < 0 || to > box.width) return box.Center();
  return {box.x + (from + to) / 2, box.Center().y};
}

}  // namespace

bool UiDriver::Press(std::string_view nameOrLabel) {
  GameObject& target = Get(nameOrLabel);
  Vec2 at = target.Name() == nameOrLabel ? WorldRectOf(target).Center() : PlaceOfPart(target, nameOrLabel);
  GameObject* hit = EventSystem::Get().Raycast(at);
  EventSystem::Get().Click(at);
  return Within(hit, &target);
}

bool UiDriver::CanPress(std::string_view nameOrLabel) const {
  GameObject* target = Find(nameOrLabel);
  return target && Within(EventSystem::Get().Raycast(WorldRectOf(*target).Center()), target);
}

void UiDriver::Type(std::string_view field, std::string_view text, EndEdit end) {
  GameObject& o = Get(field);
  auto* input = o.GetComponent<InputField>();
  if (!input) throw UiDriverError("\"" + std::string(field) + "\" is not an input field");
  Press(field);
  if (!input->IsFocused()) throw UiDriverError("\"" + std::string(field) + "\" did not take the focus");
  EventSystem::Get().TextInput(text);
  if (end == EndEdit::Enter)
    EventSystem::Get().KeyDown(Key::Enter);
  else if (end == EndEdit::Leave)
    EventSystem::Get().SetSelected(nullptr);
}

void UiDriver::SetSlider(std::string_view name, float value) {
  GameObject& o = Get(name);
  auto* slider = o.GetComponent<Slider>();
  if (!slider) throw UiDriverError("\"" + std::string(name) + "\" is not a slider");
  const Rect r = slider->SlideArea();
  float range = slider->MaxValue() - slider->MinValue();
  float t = range == 0 ? 0 : (value - slider->MinValue()) / range;
  Vec2 from{r.x + r.width * slider->NormalizedValue(), r.Center().y};
  Vec2 to{r.x + r.width * t, r.Center().y};
  EventSystem::Get().Drag(from, to);
}

std::string UiDriver::Read(std::string_view nameOrLabel) const {
  GameObject& o = Get(nameOrLabel);
  std::string out;
  for (const DrawItem& item : BuildDrawList()) {
    if (item.kind != DrawItem::Kind::Text || !Within(item.object, &o)) continue;
    if (!out.empty()) out += "\n";
    out += item.text->ShownText();
  }
  return out;
}

bool UiDriver::IsShown(std::string_view nameOrLabel) const { return Find(nameOrLabel) != nullptr; }

std::string UiDriver::Screen() const { return DumpShownText(); }

}  // namespace engine::ui

namespace engine::ui {

Rect ShownRectOf(const GameObject& object) {
  Rect shown = WorldRectOf(object);
  for (const GameObject* o = object.Parent(); o; o = o->Parent())
    if (o->GetComponent<RectMask2D>()) shown = shown.Intersect(WorldRectOf(*o));
  return shown;
}

std::vector<std::string> LayoutProblems() {
  const auto roots = Canvas::RootCanvases();
  const Rect screen = roots.empty() ? Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
  const Vec2 pixels = Canvas::ScreenPixels();
  const float leastSide = kLeastPressShare * std::min(pixels.x, pixels.y) / Canvas::ScreenScale();
  std::vector<std::string> problems;
  const auto items = BuildDrawList();
  auto inside = [](const Rect& r, const Rect& box, float slack) {
    return r.x >= box.x - slack && r.y >= box.y - slack && r.x + r.width <= box.x + box.width + slack &&
           r.y + r.height <= box.y + box.height + slack;
  };
  auto size = [](const Rect& r) { return std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)); };
  auto place = [&](const Rect& r) { return " at " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + size(r); };
  std::size_t first = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == DrawItem::Kind::Image && inside(screen, items[i].rect, 1) && items[i].color.a > 0.3f) first = i;
  std::vector<const DrawItem*> controls;
  for (std::size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Rect seen = item.clip.Intersect(item.rect);
    // Inside a scrolled view the mask clips on purpose; elsewhere the whole box must be on the screen.
    const bool masked = !inside(screen, item.clip, 1);
    if (seen.Empty() && masked) continue;  // scrolled out of its view
    const std::string name = item.object ? item.object->Name() : "?";
    if (item.kind == DrawItem::Kind::Text && item.text && !item.text->GetText().empty()) {
      const auto need = item.text->PreferredSize(item.text->wordWrap ? item.rect.width : 0);
      if (need.x > item.rect.width + 2 || need.y > item.rect.height + 2)
        problems.push_back(name + ": \"" + item.text->GetText() + "\" needs " + std::to_string(int(need.x)) + "x" +
                           std::to_string(int(need.y)) + " in " + size(item.rect));
      if (!inside(masked ? seen : item.rect, screen, 1)) problems.push_back(name + place(item.rect) + ": off the screen");
    }
    if (item.kind == DrawItem::Kind::Image && item.object && item.object->GetComponent<Selectable>()) {
      controls.push_back(&item);
      if (!inside(masked ? seen : item.rect, screen, 1)) problems.push_back(name + place(item.rect) + ": control off the screen");
      // A control cut by its scrolled view is judged where it is whole; one that takes no
      // press (a progress bar) need not fit a finger.
      const auto* control = item.object->GetComponent<Selectable>();
      if (control->Interactable() && inside(item.rect, item.clip, 1) && std::min(item.rect.width, item.rect.height) < leastSide - 0.5f)
        problems.push_back(name + ": " + size(item.rect) + " is too small to press (least side " +
                           std::to_string(int(leastSide + 0.5f)) + ")");
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const auto a = controls[i]->clip.Intersect(controls[i]->rect);
      const auto b = controls[j]->clip.Intersect(controls[j]->rect);
      const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > 2 && h > 2)
        problems.push_back(controls[i]->object->Name() + " and " + controls[j]->object->Name() + " overlap");
    }
  return problems;
}

}  // namespace engine::ui
