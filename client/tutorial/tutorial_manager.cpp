/*
 * Connects the tour's graph to the screen in both directions. Presses and callers end in
 * TriggerEvent, which hands the name to the save point; the steps this sets off run at once and
 * call back through the operations bound in Awake, so methods here can be re-entered before
 * TriggerEvent returns. Binding has to come before OnEnable reactivates the save point, since a
 * step may call an operation straight away. The methods share _activeMask, the cover's active
 * state and the stored record.
 */
#include "client/tutorial/tutorial_manager.h"

#include <array>

#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_ids.h"
#include "client/services/ui_manager.h"
#include "client/tutorial/t_ui_attach_mask.h"
#include "client/tutorial/tutorial_raycast_item.h"
#include "platform/engine/runtime.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

namespace {

using Json = nlohmann::json;

// Set by the manager that woke last; not an owner.
TutorialManager* gExisting = nullptr;

// Indexed by the value of Tutorial, so the order must follow the enum. The names are also the
// event names the graph listens for.
constexpr std::array<std::string_view, 4> kTutorialNames{"None", "FirstMatch", "Pwf", "InviteFriend"};

// A missing or non-string argument becomes an empty string, which FindNamed answers with null, so
// the operation reports an error instead of throwing.
std::string ArgString(const Json& args, size_t i) {
  return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : std::string();
}

}  // namespace

std::string_view TutorialManager::NameOf(Tutorial tutorial) {
  // A negative value turns into a huge index here and so falls back to "None" like one past the
  // end.
  const auto i = static_cast<size_t>(tutorial);
  return i < kTutorialNames.size() ? kTutorialNames[i] : std::string_view("None");
}

TutorialManager* TutorialManager::Existing() { return gExisting; }

int TutorialManager::TutorialRecord() {
  return engine::StoredSettings::Default().GetInt(kRecordKey, static_cast<int>(Tutorial::FirstMatch));
}

void TutorialManager::SetTutorialRecord(int value) {
  // Saved at once, so progress does not depend on a later save elsewhere.
  engine::StoredSettings::Default().SetInt(kRecordKey, value);
  engine::StoredSettings::Default().Save();
}

void TutorialManager::Awake() {
  gExisting = this;
  if (engine::tutorial::SavePoint* point = savepoint.Get()) {
    BindOperations(*point);
    if (bindMoreOperations) bindMoreOperations(*this, *point);
    point->onDialogue.AddListener([this](const std::string& text) {
      engine::ui::Text* label = dialogueText.Get();
      if (!label) return;
      label->SetText(text);
      // The panel the label sits on shows while there is something to say.
      if (engine::GameObject* panel = label->Owner().Parent()) panel->SetActive(!text.empty());
    });
  }
}

void TutorialManager::OnEnable() {
  if (engine::tutorial::SavePoint* point = savepoint.Get()) point->Reactivate();
}

void TutorialManager::Start() {
  if (engine::ui::GraphicRaycaster* tester = graphicRaycaster.Get()) MainRectView = &tester->Owner();
}

void TutorialManager::OnDestroy() {
  // A newer manager may already have taken the place; its registration must survive the end of
  // this one.
  if (gExisting == this) gExisting = nullptr;
}

void TutorialManager::TriggerEvent(std::string_view eventName) {
  if (engine::tutorial::SavePoint* point = savepoint.Get()) point->TriggerEvent(eventName);
}

void TutorialManager::TriggerTutorial(Tutorial tutorial) { TriggerEvent(NameOf(tutorial)); }

void TutorialManager::Save() { TriggerEvent("next"); }

void TutorialManager::OnActiveMaskClick() {
  // Hidden before the event goes out: the step that "next" starts may expose another mask at once,
  // and hiding afterwards would hide that new one.
  if (engine::GameObject* mask = _activeMask.Get()) mask->SetActive(false);
  TriggerEvent("next");
}

void TutorialManager::ShowDialogue(bool showAvatar) {
  if (engine::GameObject* mask = fullMasked.Get()) mask->SetActive(true);
  // While the cover is up the screen's own controls take no presses. HideDialogue must undo this,
  // or the screen stays dead.
  if (engine::ui::GraphicRaycaster* tester = graphicRaycaster.Get()) tester->SetEnabled(false);
  ShowAvatar(showAvatar);
}

void TutorialManager::ShowDialogue(std::string_view /*pose*/) {
  // The pose itself has no effect; a call only makes sure that the cover and the avatar are up.
  if (!DialogueShown()) ShowDialogue(true);
  ShowAvatar(true);
}

void TutorialManager::AvatarPose(std::string_view /*pose*/) { ShowAvatar(true); }

void TutorialManager::HideDialogue() {
  if (engine::GameObject* mask = fullMasked.Get()) mask->SetActive(false);
  if (engine::ui::GraphicRaycaster* tester = graphicRaycaster.Get()) tester->SetEnabled(true);
  ShowAvatar(false);
}

bool TutorialManager::DialogueShown() const {
  const engine::GameObject* mask = fullMasked.Get();
  // Read from the cover object itself, so switching the cover on or off by another route, such as
  // the SetActive operation, is seen here too.
  return mask && mask->ActiveSelf();
}

void TutorialManager::ShowAvatar(bool show) {
  if (engine::GameObject* a = avatar.Get()) a->SetActive(show);
}

void TutorialManager::AvatarPosition(int pos) {
  if (engine::GameObject* a = avatar.Get(); a && placeAvatar) placeAvatar(*a, pos);
}

void TutorialManager::ActiveMask(engine::GameObject* mask, bool /*defaultPointer*/) {
  // Remembered for OnActiveMaskClick to hide; null makes it forget the last mask. No press is
  // hooked in this overload.
  _activeMask = mask;
  if (mask) mask->SetActive(true);
}

void TutorialManager::ActiveMask(engine::ui::Button* mask) {
  if (!mask) return;
  // Set before the check for hooked buttons, because a button exposed again must become the active
  // mask again although its listener is already there.
  _activeMask = &mask->Owner();
  mask->Owner().SetActive(true);
  // A button exposed by several steps reports each press once.
  for (const auto& hooked : hookedButtons_)
    if (hooked.Get() == mask) return;
  hookedButtons_.emplace_back(mask);
  mask->onClick.AddListener([this] { OnActiveMaskClick(); });
}

void TutorialManager::Done() { Done(true); }

void TutorialManager::Done(bool hideDialogue) {
  // Finishing FirstMatch (1) stores 2, so Pwf is next; finishing InviteFriend (3) stores 4, which
  // no tutorial has.
  SetTutorialRecord(TutorialRecord() + 1);
  if (hideDialogue) HideDialogue();
}

void TutorialManager::AddGraphicsRaycast(engine::ui::Button* target) {
  if (target) AddGraphicsRaycast(&target->Owner(), TargetType::UI);
}

void TutorialManager::AddGraphicsRaycast(engine::GameObject* target, TargetType targetType) {
  if (!target) return;
  TutorialRaycastItem* item = nullptr;
  // Custom matches neither branch and leaves the target untouched. The other two need the manager
  // set below to report back to it.
  if (targetType == TargetType::UI) item = target->AddComponent<UIObjectRaycast>();
  else if (targetType == TargetType::GameObject) item = target->AddComponent<GameObjectRaycast>();
  if (item) item->tutorialManager = this;
}

std::string TutorialManager::LanguageCode(std::string_view language) {
  if (language == "Indonesian") return "id";
  if (language == "English") return "en";
  return std::string(language);
}

void TutorialManager::Updatelanguage() {
  // A language that cannot be switched to leaves the texts as they are.
  if (switchLanguage && !switchLanguage(LanguageCode(defaultLanguage)))
    dflog::Info("tutorial language " + defaultLanguage + " not switched to");
}

// Climbs from the cover to the nearest canvas that is a drawing layer, passing over canvases that
// are not. A cover without a canvas under a layer of order 20 gives 20; no cover or no layer gives
// 0.
int TutorialManager::FullMaskSortingOrder() const {
  const engine::GameObject* mask = fullMasked.Get();
  for (const engine::GameObject* o = mask; o; o = o->Parent())
    if (const auto* canvas = o->GetComponent<engine::ui::Canvas>(); canvas && canvas->IsLayer()) return canvas->sortingOrder;
  return 0;
}

engine::GameObject* TutorialManager::FindNamed(std::string_view name) const {
  if (name.empty()) return nullptr;
  // The lookup by name comes first, as the scan below walks through the components of the whole
  // scene.
  if (engine::GameObject* o = GetRuntime().FindObject(name)) return o;
  // Hidden objects too: a step shows a mask or a button that waits hidden until then.
  for (engine::Component* c : GetRuntime().FindObjectsOfType<engine::Component>(true))
    if (c->Owner().Name() == name) return &c->Owner();
  return nullptr;
}

// The operations the graph's steps call by name; each takes its arguments as the graph gives them.
void TutorialManager::BindOperations(engine::tutorial::SavePoint& point) {
  using Op = engine::tutorial::SavePoint::Operation;
  // An operation returns an empty string on success and otherwise the text of its error.
  auto bind = [&point](std::string name, Op op) { point.Bind(std::move(name), std::move(op)); };
  bind("ShowDialogue", [this](const Json& a) {
    // The temporary string lives until the call returns, so the view on it stays valid; it must
    // not be kept beyond that.
    if (!a.empty() && a[0].is_string()) ShowDialogue(std::string_view(a[0].get<std::string>()));
    else ShowDialogue(a.empty() || !a[0].is_boolean() || a[0].get<bool>());
    return std::string();
  });
  bind("HideDialogue", [this](const Json&) {
    HideDialogue();
    return std::string();
  });
  bind("ShowAvatar", [this](const Json& a) {
    // A missing or non-boolean argument counts as true, as in the other operations that take a
    // flag.
    ShowAvatar(a.empty() || !a[0].is_boolean() || a[0].get<bool>());
    return std::string();
  });
  bind("AvatarPose", [this](const Json& a) {
    AvatarPose(ArgString(a, 0));
    return std::string();
  });
  bind("AvatarPosition", [this](const Json& a) {
    // Spelled out as std::string because the returns of a lambda must all deduce the same type.
    if (a.empty() || !a[0].is_number_integer()) return std::string("takes -1, 0 or 1");
    AvatarPosition(a[0].get<int>());
    return std::string();
  });
  bind("ActiveMask", [this](const Json& a) {
    engine::GameObject* o = FindNamed(ArgString(a, 0));
    if (!o) return "no object \"" + ArgString(a, 0) + "\"";
    auto* button = o->GetComponent<engine::ui::Button>();
    // With the name alone, a button is exposed and its press sends "next". A second argument,
    // whatever its value, selects the plain overload, which hooks no press.
    if (button && a.size() < 2) ActiveMask(button);
    else ActiveMask(o, a.size() > 1 && a[1].is_boolean() && a[1].get<bool>());
    return std::string();
  });
  bind("Attach", [this](const Json& a) {
    engine::GameObject* o = FindNamed(ArgString(a, 0));
    auto* mask = o ? o->GetComponent<T_UIAttachMask>() : nullptr;
    if (!mask) return "no attach mask \"" + ArgString(a, 0) + "\"";
    // The lookup also finds hidden masks, so the object has to be switched on here.
    mask->Owner().SetActive(true);
    mask->Attach();
    return std::string();
  });
  bind("FindTarget", [this](const Json& a) {
    engine::GameObject* o = FindNamed(ArgString(a, 0));
    auto* mask = o ? o->GetComponent<T_Find_Gameobject>() : nullptr;
    if (!mask) return "no find mask \"" + ArgString(a, 0) + "\"";
    mask->FindTarget();
    return std::string();
  });
  bind("SetActive", [this](const Json& a) {
    engine::GameObject* o = FindNamed(ArgString(a, 0));
    if (!o) return "no object \"" + ArgString(a, 0) + "\"";
    o->SetActive(a.size() < 2 || !a[1].is_boolean() || a[1].get<bool>());
    return std::string();
  });
  bind("Done", [this](const Json& a) {
    Done(a.empty() || !a[0].is_boolean() || a[0].get<bool>());
    return std::string();
  });
  bind("Save", [this](const Json&) {
    Save();
    return std::string();
  });
  bind("HidePanel", [this](const Json&) {
    HidePanel();
    return std::string();
  });
  bind("TriggerEvent", [this](const Json& a) {
    TriggerEvent(ArgString(a, 0));
    return std::string();
  });
  bind("Updatelanguage", [this](const Json&) {
    Updatelanguage();
    return std::string();
  });
  bind("SetGameState", [](const Json& a) {
    const std::string name = ArgString(a, 0);
    // The names are compared value by value from 0, so this relies on the states being numbered
    // without gaps.
    for (int i = 0; i < kGameStateCount; ++i)
      if (GameStateName(static_cast<GAME_STATE>(i)) == name) {
        GameStates::SetCurrent_State_TO(static_cast<GAME_STATE>(i));
        return std::string();
      }
    return "unknown game state \"" + name + "\"";
  });
  bind("LoadScene", [](const Json& a) {
    if (!GameManager::LoadScene(ArgString(a, 0), true)) return "no scene \"" + ArgString(a, 0) + "\"";
    return std::string();
  });
  // The player declines the tours: none is started or offered again by itself.
  bind("SkipTutorials", [](const Json&) {
    // Gives 4, one past the last tutorial, whatever the progress was before.
    SetTutorialRecord(static_cast<int>(Tutorial::InviteFriend) + 1);
    return std::string();
  });
  bind("AddWidget", [](const Json& a) {
    const std::string name = ArgString(a, 0);
    // Checked before the name, so without a UI_Manager even an unknown widget reports the absence
    // of screens.
    UI_Manager* ui = UI_Manager::Instance();
    if (!ui) return std::string("no screens to open a widget on");
    const std::optional<Widget_ID> id = WidgetIdNamed(name);
    if (!id) return "unknown widget \"" + name + "\"";
    ui->AddWidget(*id, {});
    return std::string();
  });
}
