/*
 * Turns touches, scrolling, text and keys into calls on components. A press is hit-tested from the
 * topmost layer down, and the handlers found then are stored under the finger's id, so moves and
 * the pointer-up reach them wherever the finger has gone. Text and keys go to the one selected
 * object instead, which a press elsewhere deselects. Raycast refreshes the layout before testing,
 * so positions match what would be drawn.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>

#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/group_state.h"
#include "platform/engine/ui/rect_mask.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Handlers are interfaces a component may also implement, so the cast gives null for one that does
// not.
PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool Handles(Component* c, PointerKind kind) {
  if (auto* h = AsHandler(c)) return h->HandlesPointer(kind);
  return false;
}

void DeliverClick(Component* c, PointerEvent& e) {
  if (auto* h = AsHandler(c)) h->OnPointerClick(e);
}

// The first active component that takes keys wins; an object without one can be selected but
// receives no key calls.
KeyHandler* AsKeys(GameObject* o) {
  if (!o) return nullptr;
  for (Component* c : o->Components())
    if (auto* k = dynamic_cast<KeyHandler*>(c); k && c->IsActiveAndEnabled()) return k;
  return nullptr;
}

bool TakesPress(const GameObject& o, Vec2 p, const GroupState& group) {
  if (!group.blocksRaycasts) return false;
  // Either an enabled graphic that is a raycast target or an enabled blocking group on the object
  // itself is enough, so a group without any image still catches presses across its rect.
  bool catches = false;
  for (const Graphic* g : o.GetComponents<Graphic>())
    if (g->Enabled() && g->raycastTarget) catches = true;
  for (const CanvasGroup* g : o.GetComponents<CanvasGroup>())
    if (g->Enabled() && g->blocksRaycasts) catches = true;
  return catches && WorldRectOf(o).Contains(p);
}

// A canvas that overrides the sorting is hit-tested as a layer of its own.
bool StartsLayer(const GameObject& o) {
  const auto* c = o.GetComponent<Canvas>();
  return c && c->IsActiveAndEnabled() && c->overrideSorting && o.Parent();
}

// Whether a layer takes presses: a root one unless its hit tester is off, a lifted
// one only through a hit tester of its own.
bool LayerTakesPresses(const Canvas& canvas) {
  const auto testers = canvas.Owner().GetComponents<GraphicRaycaster>();
  // Without a tester a nested layer is passed over, and presses fall through to the layers below
  // it.
  if (testers.empty()) return canvas.IsRoot();
  for (const GraphicRaycaster* t : testers)
    if (t->Enabled()) return true;
  return false;
}

// Children are drawn after (over) their parent, later siblings over earlier ones,
// so the walk goes from the last child back and tries the parent last.
GameObject* HitIn(GameObject& o, Vec2 p, const GroupState& parentGroup) {
  if (!o.ActiveSelf()) return nullptr;
  GroupState group = ChildGroup(parentGroup, o);
  // Gives up on the whole subtree, so what lies behind it can be hit.
  if (!group.blocksRaycasts) return nullptr;
  // Children may reach beyond a mask's rect, so a point outside it must not find them there.
  if (o.GetComponent<RectMask2D>() && !WorldRectOf(o).Contains(p)) return nullptr;
  // The index is compared before it is decremented, so the unsigned counter runs from the last
  // child down to 0 without wrapping.
  for (size_t i = o.ChildCount(); i-- > 0;)
    if (!StartsLayer(*o.Child(i)))
      if (GameObject* hit = HitIn(*o.Child(i), p, group)) return hit;
  return TakesPress(o, p, group) ? &o : nullptr;
}

}  // namespace

Component* FindPointerHandler(GameObject* object, PointerKind kind) {
  // Climbs from the hit object to the nearest one with a handler of this kind, so a press on a
  // label reaches the button holding it.
  for (GameObject* o = object; o; o = o->Parent()) {
    Component* first = nullptr;
    for (Component* c : o->Components()) {
      if (!c->IsActiveAndEnabled() || !Handles(c, kind)) continue;
      // An intercepting component beats those listed before it on the same object, but not one on
      // an object nearer to the hit.
      if (AsHandler(c)->InterceptsPointer()) return c;
      if (!first) first = c;
    }
    if (first) return first;
  }
  return nullptr;
}

EventSystem& EventSystem::Get() {
  static EventSystem system;
  return system;
}

GameObject* EventSystem::Raycast(Vec2 position) const {
  Canvas::ForceUpdateCanvases();
  auto canvases = Canvas::Layers();
  // Layers come in drawing order, so going backwards tries the topmost first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject& root = (*it)->Owner();
    if (!root.ActiveInHierarchy() || root.IsDestroyed() || !LayerTakesPresses(**it)) continue;
    if (root.Parent()) {
      // A lifted layer is still cut by the masks above it.
      bool clipped = false;
      for (const GameObject* q = root.Parent(); q; q = q->Parent())
        if (q->GetComponent<RectMask2D>() && !WorldRectOf(*q).Contains(position)) clipped = true;
      if (clipped) continue;
    }
    GroupState above = root.Parent() ? EffectiveGroup(*root.Parent()) : GroupState{};
    if (GameObject* hit = HitIn(root, position, above)) return hit;
  }
  return nullptr;
}

PointerEvent EventSystem::EventFor(const Pointer& p, Vec2 position) const {
  PointerEvent e;
  e.pointerId = p.last.fingerId;
  e.position = position;
  e.pressPosition = p.pressPosition;
  // Measured from the finger's previous touch, so p.last must still hold that one when the event
  // is made.
  e.delta = position - p.last.position;
  e.pressed = p.pressObject.Get();
  e.dragging = p.dragging;
  return e;
}

void EventSystem::ProcessTouch(const Touch& touch) {
  auto it = pointers_.find(touch.fingerId);
  bool overUi = Raycast(touch.position) != nullptr || it != pointers_.end();
  // Listeners hear of the touch before any control acts on it.
  touchReceived.Invoke(touch, overUi);
  switch (touch.phase) {
    case TouchPhase::Began:
      // A second Began for the same finger closes the earlier press. The phase is not Ended, so
      // this gives no click.
      if (it != pointers_.end()) Release(it->second, touch);
      Press(touch);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it != pointers_.end()) Move(it->second, touch);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it != pointers_.end()) {
        Release(it->second, touch);
        pointers_.erase(touch.fingerId);
      }
      break;
  }
}

void EventSystem::Press(const Touch& touch) {
  Pointer p;
  p.last = touch;
  p.pressPosition = touch.position;
  GameObject* hit = Raycast(touch.position);
  p.pressObject = hit;
  // The three handlers are looked up separately and may sit on different objects: a button inside
  // a scrolling list can take the click while the list takes the drag.
  p.downHandler = FindPointerHandler(hit, PointerKind::Down);
  p.clickHandler = FindPointerHandler(hit, PointerKind::Click);
  p.dragHandler = FindPointerHandler(hit, PointerKind::Drag);
  Pointer& stored = pointers_[touch.fingerId] = p;
  Component* down = stored.downHandler.Get();
  // A press outside the focused control takes the focus away from it.
  if (!down || &down->Owner() != selected_.Get()) SetSelected(nullptr);
  if (auto* h = AsHandler(down)) {
    PointerEvent e = EventFor(stored, touch.position);
    h->OnPointerDown(e);
  }
}

void EventSystem::Move(Pointer& p, const Touch& touch) {
  Vec2 moved = touch.position - p.pressPosition;
  // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 against
  // 100 and starts the drag. Without a drag handler the pointer does not become a drag, so it can
  // still click after moving far.
  if (!p.dragging && p.dragHandler &&
      moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
    p.dragging = true;
    PointerEvent e = EventFor(p, touch.position);
    if (auto* h = AsHandler(p.dragHandler.Get())) h->OnBeginDrag(e);
  }
  if (p.dragging) {
    // The touch that starts the drag also delivers its first OnDrag, so that movement is not lost.
    PointerEvent e = EventFor(p, touch.position);
    if (auto* h = AsHandler(p.dragHandler.Get())) h->OnDrag(e);
  }
  // Stored after the handlers have run, because EventFor takes the delta from it.
  p.last = touch;
}

void EventSystem::Release(Pointer& p, const Touch& touch) {
  PointerEvent e = EventFor(p, touch.position);
  if (auto* h = AsHandler(p.downHandler.Get())) h->OnPointerUp(e);
  // A drag excludes a click: once dragging, the release only ends the drag.
  if (p.dragging) {
    if (auto* h = AsHandler(p.dragHandler.Get())) h->OnEndDrag(e);
  } else if (touch.phase == TouchPhase::Ended && p.clickHandler) {
    // The release is hit-tested afresh and must lead to the handler that was pressed, so sliding
    // from one button to another clicks neither. A cancelled touch does not get here.
    Component* releasedOn = FindPointerHandler(Raycast(touch.position), PointerKind::Click);
    if (releasedOn == p.clickHandler.Get()) DeliverClick(releasedOn, e);
  }
}

void EventSystem::Click(Vec2 position, int fingerId) {
  ProcessTouch({fingerId, TouchPhase::Began, position});
  ProcessTouch({fingerId, TouchPhase::Ended, position});
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps, int fingerId) {
  ProcessTouch({fingerId, TouchPhase::Began, from});
  for (int i = 1; i <= steps; ++i) {
    // Four steps from 0 to 100 visit 25, 50, 75 and 100. With zero steps the loop body is skipped,
    // so nothing is divided by zero.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    ProcessTouch({fingerId, TouchPhase::Moved, from + (to - from) * t});
  }
  ProcessTouch({fingerId, TouchPhase::Ended, to});
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
  // Scrolling needs no press: the target is looked up at the given position on each call.
  Component* c = FindPointerHandler(Raycast(position), PointerKind::Scroll);
  if (auto* h = AsHandler(c)) {
    PointerEvent e;
    e.position = position;
    e.scrollDelta = delta;
    h->OnScroll(e);
  }
}

std::vector<Touch> EventSystem::ActiveTouches() const {
  std::vector<Touch> out;
  for (const auto& [id, p] : pointers_) out.push_back(p.last);
  return out;
}

void EventSystem::SetSelected(GameObject* object) {
  if (selected_.Get() == object) return;
  GameObject* old = selected_.Get();
  // Changed before the callbacks, so they see the new selection, and selecting the same object
  // again from inside them returns early. The old control is told before the new one.
  selected_ = object;
  if (auto* k = AsKeys(old)) k->OnDeselect();
  if (auto* k = AsKeys(object)) k->OnSelect();
}

void EventSystem::TextInput(std::string_view text) {
  auto* keys = AsKeys(selected_.Get());
  // The flag tells listeners whether a focused control is about to receive the same text.
  textReceived.Invoke(text, keys != nullptr);
  if (keys) keys->OnTextInput(text);
}

namespace {

void CollectFields(GameObject& o, std::vector<InputField*>& out) {
  // Parents come before children and siblings in order, the same order as Walk in the draw list.
  if (auto* field = o.GetComponent<InputField>(); field && IsShown(o) && field->IsInteractable()) out.push_back(field);
  for (GameObject* child : o.Children()) CollectFields(*child, out);
}

// The shown, usable fields of the form `field` is in, in the order they are drawn.
std::vector<InputField*> FormFields(InputField& field) {
  GameObject* root = &field.Owner();
  // The form is the nearest ancestor with a canvas group, or the topmost object when there is
  // none. A group on the field's own object is not considered, as the climb starts at its parent.
  for (GameObject* o = root->Parent(); o; o = o->Parent()) {
    root = o;
    if (o->GetComponent<CanvasGroup>()) break;
  }
  std::vector<InputField*> fields;
  CollectFields(*root, fields);
  return fields;
}

// The field `step` places after `field` in its form; null past the ends unless `wrap`.
InputField* FieldBeside(InputField& field, int step, bool wrap) {
  std::vector<InputField*> fields = FormFields(field);
  const auto it = std::find(fields.begin(), fields.end(), &field);
  // The starting field is missing from the list when it is itself hidden or not interactable.
  if (it == fields.end()) return nullptr;
  const long n = static_cast<long>(fields.size());
  long at = (it - fields.begin()) + step;
  if (at < 0 || at >= n) {
    if (!wrap) return nullptr;
    // With three fields, stepping back from the first gives -1, then (-1 + 3) % 3 = 2; stepping on
    // from the last gives 6 % 3 = 0.
    at = (at + n) % n;
  }
  // A lone field wraps round to itself, which counts as having no neighbour.
  return fields[static_cast<size_t>(at)] == &field ? nullptr : fields[static_cast<size_t>(at)];
}

}  // namespace

void EventSystem::KeyDown(Key key) {
  GameObject* selected = selected_.Get();
  // Looked up before OnKey, whose handler may change the selection; the step below still starts
  // from the field that got the key.
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  if (auto* k = AsKeys(selected)) k->OnKey(key);
  if (!field) return;
  if (key == Key::Tab || key == Key::BackTab) {
    if (InputField* next = FieldBeside(*field, key == Key::Tab ? 1 : -1, true)) next->ActivateInputField();
  } else if (key == Key::Enter) {
    // Enter does not wrap: it moves on to the next field, and on the last one presses the submit
    // button if there is one.
    if (InputField* next = FieldBeside(*field, 1, false))
      next->ActivateInputField();
    else if (Button* submit = field->submitButton.Get())
      submit->Press();
  }
}

void EventSystem::Reset() {
  // Presses and focus are dropped without pointer-up, drag-end or deselect calls.
  pointers_.clear();
  selected_ = nullptr;
}

}  // namespace engine::ui
