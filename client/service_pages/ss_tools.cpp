/*
 * Toasts are built, placed and timed here. Both public show calls end in one function, which
 * clones the template or assembles a plain strip, writes the text, anchors the panel to the chosen
 * edge, hands it to a ToastPlace and schedules the destruction. The newest toast is then kept in
 * shared state, through which later edits and reads of its text find it. Text lookup goes by child
 * position, so cloned and assembled toasts must have the same nesting.
 */
#include "client/service_pages/ss_tools.h"

#include "client/phone_services/lumora_language_manager.h"
#include "client/service_pages/toast_place.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"

namespace {

struct State {
  engine::Ref<engine::GameObject> templ;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::GameObject> last;
};

State& Shared() {
  static State state;
  return state;
}

engine::GameObject* Panel(engine::GameObject& toast) { return toast.ChildCount() ? toast.Child(0) : nullptr; }

// Goes down by first children: toast, panel, frame, label. Null at a missing level, so callers
// must be ready for a toast without text.
engine::ui::Text* TextOf(engine::GameObject& toast) {
  engine::GameObject* panel = Panel(toast);
  if (!panel || panel->ChildCount() == 0 || panel->Child(0)->ChildCount() == 0) return nullptr;
  return panel->Child(0)->Child(0)->GetComponent<engine::ui::Text>();
}

// The assembled toast nests Panel, Frame and Text in the order TextOf walks; another child created
// ahead of one of these would hide the label from it.
engine::GameObject* MakeToast(engine::Runtime& runtime, engine::GameObject* parent) {
  if (engine::GameObject* templ = Shared().templ.Get()) return runtime.Instantiate(*templ, parent);
  engine::Runtime::BuildScope scope(runtime);
  engine::GameObject* toast = runtime.CreateObject("Toast", parent);
  // Stretched to exactly its parent: a rect's own size adds to what its anchors span.
  toast->AddComponent<engine::ui::RectTransform>()->Stretch();
  engine::GameObject* panel = runtime.CreateObject("Panel", toast);
  // A strip wide enough for a sentence on every screen shape, over a dark frame.
  panel->AddComponent<engine::ui::RectTransform>()->SetSize({960, 96});
  engine::GameObject* frame = runtime.CreateObject("Frame", panel);
  frame->AddComponent<engine::ui::RectTransform>()->Stretch();
  // A toast only tells: presses go through it to what lies under it.
  auto* back = frame->AddComponent<engine::ui::Image>();
  back->color = {0.08f, 0.1f, 0.16f, 0.92f};
  back->raycastTarget = false;
  engine::GameObject* label = runtime.CreateObject("Text", frame);
  auto* rect = label->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  // With the anchors stretched, a negative size shrinks the label: in the 960 by 96 frame it
  // becomes 928 by 84.
  rect->SetSize({-32, -12});
  auto* text = label->AddComponent<engine::ui::Text>();
  text->fontSize = 30;
  text->color = {1, 1, 1, 1};
  return toast;
}

// The scene's first canvas: a toast outside every canvas is never drawn.
engine::GameObject* SceneCanvas(engine::Runtime& runtime) {
  // ActiveScene is asked for only once a scene is loaded; otherwise the toast is made without a
  // parent.
  if (runtime.LoadedScenes().empty()) return nullptr;
  for (engine::GameObject* root : runtime.ActiveScene().RootObjects())
    if (root->ActiveSelf() && root->GetComponent<engine::ui::Canvas>()) return root;
  return nullptr;
}

void Show(const std::string& text, SSTools::Position position, SSTools::Time time) {
  engine::Runtime& runtime = engine::Runtime::Get();
  engine::GameObject* parent = Shared().parent.Get();
  if (!parent) parent = SceneCanvas(runtime);
  engine::GameObject* toast = MakeToast(runtime, parent);
  toast->SetActive(true);
  if (engine::ui::Text* label = TextOf(*toast)) label->SetText(text);
  else dflog::Warning("toast: the message template has no text where it is expected");
  if (engine::GameObject* panel = Panel(*toast)) {
    auto* rect = panel->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = panel->AddComponent<engine::ui::RectTransform>();
    const bool top = position == SSTools::Position::top;
    // Rect y grows downwards: the top edge is anchor 0.
    rect->SetAnchors({0.5f, top ? 0.0f : 1.0f}, {0.5f, top ? 0.0f : 1.0f});
    // Both offsets point into the screen: 200 down from the top edge, or 200 up from the bottom
    // one.
    rect->geometry.anchoredPosition = {0.0f, top ? 200.0f : -200.0f};
    ToastPlace* place = nullptr;
    {
      engine::Runtime::BuildScope scope(runtime);
      place = toast->AddComponent<ToastPlace>();
      // The y just set, 200 or -200, becomes the home that Place measures its candidates against.
      place->Follow(panel, rect->geometry.anchoredPosition.y);
    }
    // Off what it would cover from its first frame on.
    place->Place();
  }
  runtime.Destroy(toast, SSTools::Seconds(time));
  // An earlier toast still on screen is left to run out, but edits now reach this one.
  Shared().last = toast;
}

}  // namespace

void SSTools::SetParent(engine::GameObject* canvas) { Shared().parent = canvas; }

// The enumerators are ordinals, not durations: sixSecond is 0 yet gives 6. A value outside the
// enum falls through to 3.
double SSTools::Seconds(Time time) {
  switch (time) {
    case Time::sixSecond: return 6;
    case Time::threeSecond: return 3;
    case Time::twoSecond: return 2;
    case Time::oneSecond: return 1;
  }
  return 3;
}

void SSTools::ShowMessage(const std::string& localizedKey, Position position, Time time) {
  Show(Localize(localizedKey), position, time);
}

void SSTools::ShowActualMessage(const std::string& message, Position position, Time time) {
  Show(message, position, time);
}

// Pairs keys with values by index and ignores the surplus of the longer list. Pairs apply in turn
// to the same text, so a later key also matches what an earlier value brought in: "#1" to "#2",
// then "#2" to "7", turns "#1" into "7".
void SSTools::ModifyMessage(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  engine::GameObject* toast = LastToast();
  engine::ui::Text* label = toast ? TextOf(*toast) : nullptr;
  if (!label) return;
  std::string text = label->GetText();
  const size_t pairs = keys.size() < values.size() ? keys.size() : values.size();
  for (size_t i = 0; i < pairs; ++i) {
    // An empty key matches at every position, so the loop below would never end.
    if (keys[i].empty()) continue;
    // The search resumes after the inserted value, so a value containing its own key, such as "#1"
    // to "#1 of 5", is replaced once.
    for (size_t at = text.find(keys[i]); at != std::string::npos; at = text.find(keys[i], at + values[i].size()))
      text.replace(at, keys[i].size(), values[i]);
  }
  label->SetText(text);
}

engine::GameObject* SSTools::LastToast() {
  engine::GameObject* last = Shared().last.Get();
  return last && !last->IsDestroyed() ? last : nullptr;
}

std::string SSTools::LastToastText() {
  engine::GameObject* toast = LastToast();
  engine::ui::Text* label = toast ? TextOf(*toast) : nullptr;
  return label ? label->GetText() : std::string();
}
