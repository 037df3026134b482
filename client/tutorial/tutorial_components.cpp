// The tutorial's component types of the screen layouts.

#include "client/services/ui_ids.h"
#include "client/services/widget.h"
#include "client/tutorial/scene_tutorial.h"
#include "client/tutorial/t_ui_attach_mask.h"
#include "client/tutorial/tutorial_event_button.h"
#include "client/tutorial/tutorial_handler.h"
#include "client/tutorial/tutorial_manager.h"
#include "client/tutorial/tutorial_widget.h"
#include "platform/engine/tutorial/save_point.h"
#include "platform/engine/ui/layout_loader.h"

using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::RegisterComponentType;

namespace {

// Components whose steps do nothing; scenes may carry them.
class Tutorial_InGame : public engine::Component {};
class TutorialPurchaseHelper : public engine::Component {};

// A missing name means UI. An unknown one is logged and also becomes UI, so the layout still
// loads; the comparison is exact, and "gameobject" would count as unknown.
TargetType TargetTypeOf(const Json& p) {
  const std::string name = Read<std::string>(p, "_targetType", "UI");
  if (name == "GameObject") return TargetType::GameObject;
  if (name == "Custom") return TargetType::Custom;
  if (name != "UI") engine::ui::LogLayoutError("layout", "unknown _targetType \"" + name + "\"");
  return TargetType::UI;
}

// Fills the fields that both mask types share; the find variant adds its own afterwards.
void SetUpMask(T_UIAttachMask& m, const Json& p, LayoutBinder& b) {
  b.Bind(p, "_tutorialManager", m._tutorialManager);
  // The current ratio is passed as the fallback, which is {1, 1} on a newly added mask and means
  // no scaling.
  m.ratio = engine::ui::ReadVec2(p.value("ratio", Json()), m.ratio);
  m.selfEvent = Read<bool>(p, "selfEvent", false);
  m.waitForResponse = Read<bool>(p, "waitForResponse", false);
  // This fallback repeats the default in the class declaration; change both together, or masks
  // from layouts will differ from masks made in code.
  m._maskDelayEvent = Read<float>(p, "_maskDelayEvent", 0.3f);
  b.Bind(p, "target", m.target);
  m._targetType = TargetTypeOf(p);
  m.alwaysUpdate = Read<bool>(p, "alwaysUpdate", false);
}

}  // namespace

// Ties the type strings used in layouts to functions that add and fill the components. A string
// here is the name a layout must use, so renaming one means changing the layouts that carry it.
void RegisterTutorialComponents() {
  static bool registered = false;
  // Later calls return at once, so each screen or test may call this without registering the types
  // twice.
  if (registered) return;
  registered = true;
  RegisterComponentType("TutorialSavePoint", [](engine::GameObject& o, const Json& p, LayoutBinder&) {
    o.AddComponent<engine::tutorial::SavePoint>()->graphName = Read<std::string>(p, "graph", "");
  });
  // Reads the one plain setting and leaves the manager's references to other parts of the layout
  // to the binder.
  RegisterComponentType("TutorialManager", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* m = o.AddComponent<TutorialManager>();
    m->defaultLanguage = Read<std::string>(p, "defaultLanguage", "English");
    b.Bind(p, "graphicRaycaster", m->graphicRaycaster);
    b.Bind(p, "avatar", m->avatar);
    b.Bind(p, "fullMasked", m->fullMasked);
    b.Bind(p, "savepoint", m->savepoint);
    b.Bind(p, "dialogueText", m->dialogueText);
  });
  RegisterComponentType("T_UIAttachMask", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    SetUpMask(*o.AddComponent<T_UIAttachMask>(), p, b);
  });
  RegisterComponentType("T_Find_Gameobject", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* m = o.AddComponent<T_Find_Gameobject>();
    // Must run on the derived object so that target, ratio and press settings are in place before
    // FindTarget is used. A target bound here is replaced once the search finds the named object.
    SetUpMask(*m, p, b);
    b.Bind(p, "lookParent", m->lookParent);
    m->targetName = Read<std::string>(p, "targetName", "");
    // With no delay given, GetTarget still passes through a wait of zero seconds before it
    // searches.
    m->_findDelay = Read<float>(p, "_findDelay", 0);
    // May stay unbound: GetTarget tests the reference and goes straight to the search.
    b.Bind(p, "t_WaitingFor", m->t_WaitingFor);
  });
  RegisterComponentType("TutorialHandler", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* h = o.AddComponent<TutorialHandler>();
    b.Bind(p, "_imageBlocker", h->_imageBlocker);
    b.Bind(p, "_messageText", h->_messageText);
    const Json items = p.value("_tutorialItem", Json::array());
    // A value that isn't an array gives no items instead of a failure. The list gets its full size
    // before the loop because Bind is handed fields inside the elements, and growing it later
    // could move them.
    h->_tutorialItem.resize(items.is_array() ? items.size() : 0);
    for (size_t i = 0; i < h->_tutorialItem.size(); ++i) {
      b.Bind(items[i], "_hightlightObject", h->_tutorialItem[i]._hightlightObject);
      // Items and elements share an index: an array of two gives elements 0 and 1, and one without
      // a message gets an empty text.
      h->_tutorialItem[i].message = Read<std::string>(items[i], "message", "");
    }
  });
  // StartTutorial tests each of these references before using it, so a scene without a cover or
  // slider still loads the match.
  RegisterComponentType("SceneTutorial", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<SceneTutorial>();
    b.Bind(p, "_tutorialManager", s->_tutorialManager);
    b.Bind(p, "_mask", s->_mask);
    b.Bind(p, "_slider", s->_slider);
  });
  RegisterComponentType("TutorialWidget", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* w = o.AddComponent<TutorialWidget>();
    // Fixed by the type and not read from the layout, so a layout can't give this widget another
    // identity.
    w->WidgetID = Widget_ID::Tutorial;
    b.Bind(p, "_skipButton", w->_skipButton);
    b.Bind(p, "_acceptButton", w->_acceptButton);
    b.Bind(p, "_tutorialManager", w->_tutorialManager);
  });
  RegisterComponentType("TutorialEventButton", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* e = o.AddComponent<TutorialEventButton>();
    b.Bind(p, "tutorialManager", e->tutorialManager);
    e->eventName = Read<std::string>(p, "eventName", "");
  });
  // Takes no settings: the parameters and the binder are left unnamed because the component has
  // nothing to fill.
  RegisterComponentType("Tutorial_InGame", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<Tutorial_InGame>();
  });
  RegisterComponentType("TutorialPurchaseHelper", [](engine::GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<TutorialPurchaseHelper>();
  });
}
