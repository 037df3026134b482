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

// Whether two boxes share more than `w` by `h`.
bool Overlap(const Rect& a, const Rect& b, float w, float h) {
  const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return across > w && down > h;
}

// The part of its box a text's lines take, as the renderer places them.
Rect InkOf(const Text& text, const Rect& box, Vec2 need) {
  const float w = std::min(need.x, box.width), h = std::min(need.y, box.height);
  float across = 0.5f, down = 0.5f;
  switch (text.alignment) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: across = 0; break;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: across = 1; break;
    default: break;
  }
  switch (text.alignment) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: down = 0; break;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: down = 1; break;
    default: break;
  }
  return {box.x + (box.width - w) * across, box.y + (box.height - h) * down, w, h};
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
  struct Inked {
    const DrawItem* item;
    Rect ink;  // where its letters are: its laid-out size placed in its box by its alignment
  };
  // Whether `over` is laid over `under` on purpose, on an opaque ground of its own drawn
  // between them: one that hides the whole of `under` (a pop-up's panel, an open list), or a
  // badge's dot on a control's edge. A ground that hides a part only is a collision.
  auto laidOver = [&](const DrawItem& under, const Rect& underShown, const DrawItem& over, const Rect& area) {
    const auto index = [&](const DrawItem& d) { return static_cast<std::size_t>(&d - items.data()); };
    const bool underIsControl = under.kind == DrawItem::Kind::Image;
    for (std::size_t k = index(under) + 1; k < index(over); ++k) {
      const DrawItem& ground = items[k];
      if (ground.kind != DrawItem::Kind::Image || ground.color.a < 0.9f || !ground.object) continue;
      if (ground.object == over.object || !Within(over.object, ground.object) || Within(under.object, ground.object)) continue;
      const Rect g = ground.clip.Intersect(ground.rect);
      if (!inside(area, g, 1)) continue;
      if (inside(underShown, g, 1)) return true;
      const bool badge = underIsControl && g.width * g.height < underShown.width * underShown.height && !inside(g, underShown, 0);
      if (badge) return true;
    }
    return false;
  };
  std::vector<Inked> texts;
  for (std::size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Rect seen = item.clip.Intersect(item.rect);
    // Inside a scrolled view the mask clips on purpose; elsewhere the whole box must be on the screen.
    const bool masked = !inside(screen, item.clip, 1);
    if (seen.Empty() && masked) continue;  // scrolled out of its view
    const std::string name = item.object ? item.object->Name() : "?";
    if (item.kind == DrawItem::Kind::Text && item.text && !item.text->GetText().empty()) {
      // A scaled text draws its letters at that scale: it needs its box's room scaled too.
      const Vec2 unscaled = item.text->PreferredSize(item.text->wordWrap ? item.rect.width / item.scale : 0);
      const Vec2 need{unscaled.x * item.scale, unscaled.y * item.scale};
      if (need.x > item.rect.width + 2 || need.y > item.rect.height + 2)
        problems.push_back(name + ": \"" + item.text->GetText() + "\" needs " + std::to_string(int(need.x)) + "x" +
                           std::to_string(int(need.y)) + " in " + size(item.rect));
      if (!inside(masked ? seen : item.rect, screen, 1)) problems.push_back(name + place(item.rect) + ": off the screen");
      if (item.color.a > 0.05f && item.text->ShownText().find_first_not_of(" \n\t") != std::string::npos)
        texts.push_back({&item, item.clip.Intersect(InkOf(*item.text, item.rect, need))});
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
      if (Overlap(controls[i]->clip.Intersect(controls[i]->rect), controls[j]->clip.Intersect(controls[j]->rect), 2, 2))
        problems.push_back(controls[i]->object->Name() + " and " + controls[j]->object->Name() + " overlap");
    }
  // A text over a control it is no part of, or over another text, hides or garbles one of them.
  auto quote = [](const DrawItem& t) { return t.object->Name() + " \"" + t.text->ShownText() + "\""; };
  for (const Inked& t : texts)
    for (const DrawItem* c : controls) {
      if (Within(t.item->object, c->object) || Within(c->object, t.item->object)) continue;
      const Rect shown = c->clip.Intersect(c->rect);
      if (!Overlap(t.ink, shown, 2, 2)) continue;
      const bool textOver = t.item > c;
      const Rect area = t.ink.Intersect(shown);
      if (textOver ? laidOver(*c, shown, *t.item, area) : laidOver(*t.item, t.ink, *c, area)) continue;
      problems.push_back(textOver ? quote(*t.item) + " lies over the control " + c->object->Name() + place(t.ink)
                                  : "the control " + c->object->Name() + " lies over " + quote(*t.item) + place(t.ink));
    }
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      // Line boxes hold room above and below the letters: stacked lines may touch.
      const float slack = 0.25f * std::min(texts[i].ink.height, texts[j].ink.height);
      if (!Overlap(texts[i].ink, texts[j].ink, 2, std::max(2.0f, slack))) continue;
      if (laidOver(*texts[i].item, texts[i].ink, *texts[j].item, texts[i].ink.Intersect(texts[j].ink))) continue;
      problems.push_back(quote(*texts[i].item) + " and " + quote(*texts[j].item) + " overlap" + place(texts[j].ink));
    }
  return problems;
}

}  // namespace engine::ui
