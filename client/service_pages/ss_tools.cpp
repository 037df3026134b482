#include "client/service_pages/ss_tools.h"

#include "client/phone_services/lumora_language_manager.h"
#include "platform/engine/runtime.h"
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

engine::ui::Text* TextOf(engine::GameObject& toast) {
  engine::GameObject* panel = Panel(toast);
  if (!panel || panel->ChildCount() == 0 || panel->Child(0)->ChildCount() == 0) return nullptr;
  return panel->Child(0)->Child(0)->GetComponent<engine::ui::Text>();
}

engine::GameObject* MakeToast(engine::Runtime& runtime, engine::GameObject* parent) {
  if (engine::GameObject* templ = Shared().templ.Get()) return runtime.Instantiate(*templ, parent);
  engine::Runtime::BuildScope scope(runtime);
  engine::GameObject* toast = runtime.CreateObject("Message", parent);
  engine::GameObject* panel = runtime.CreateObject("Panel", toast);
  panel->AddComponent<engine::ui::RectTransform>();
  engine::GameObject* frame = runtime.CreateObject("Frame", panel);
  runtime.CreateObject("Text", frame)->AddComponent<engine::ui::Text>();
  return toast;
}

void Show(const std::string& text, SSTools::Position position, SSTools::Time time) {
  engine::Runtime& runtime = engine::Runtime::Get();
  engine::GameObject* toast = MakeToast(runtime, Shared().parent.Get());
  toast->SetActive(true);
  if (engine::ui::Text* label = TextOf(*toast)) label->SetText(text);
  else dflog::Warning("toast: the message template has no text where it is expected");
  if (engine::GameObject* panel = Panel(*toast)) {
    auto* rect = panel->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = panel->AddComponent<engine::ui::RectTransform>();
    const bool top = position == SSTools::Position::top;
    rect->SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
    rect->geometry.anchoredPosition = {0.5f, top ? -100.0f : 100.0f};
  }
  runtime.Destroy(toast, SSTools::Seconds(time));
  Shared().last = toast;
}

}  // namespace

void SSTools::SetTemplate(engine::GameObject* message) { Shared().templ = message; }
void SSTools::SetParent(engine::GameObject* canvas) { Shared().parent = canvas; }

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

void SSTools::ModifyMessage(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  engine::GameObject* toast = LastToast();
  engine::ui::Text* label = toast ? TextOf(*toast) : nullptr;
  if (!label) return;
  std::string text = label->GetText();
  const size_t pairs = keys.size() < values.size() ? keys.size() : values.size();
  for (size_t i = 0; i < pairs; ++i) {
    if (keys[i].empty()) continue;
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
