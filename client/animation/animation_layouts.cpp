/*
 * Builds the goal banner's object tree in code and registers the makers that let layout data
 * create the animated characters. BuildGoalBanner assembles the tree with three helpers: Placed
 * makes a positioned object, Word puts text on one, and Group puts a figure on one and returns the
 * holder describing it. The parts are then stored in the banner's own fields, where the widget
 * finds them when it plays. Vertical anchors and offsets grow downwards, so a negative offset
 * moves a part up.
 */
#include "client/animation/animation_layouts.h"

#include <string>
#include <vector>

#include "client/animation/animation_widgets.h"
#include "client/services/localized_text.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/orientation_variant.h"

namespace {

using engine::GameObject;
using engine::ui::Json;
using engine::ui::LayoutBinder;
using engine::ui::Read;
using engine::ui::Vec2;

// Both anchors are the same point, so the object keeps `size` whatever its parent's size, and `at`
// shifts it from that point. The title's {0.5, 0.2} is halfway across the parent and a fifth of
// the way down.
GameObject* Placed(engine::Runtime& rt, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 at = {}) {
  GameObject* o = rt.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::ui::RectTransform>();
  r->SetAnchors(anchor, anchor);
  r->SetSize(size);
  r->geometry.anchoredPosition = at;
  return o;
}

engine::ui::Text* Word(engine::Runtime& rt, const char* name, GameObject* parent, Vec2 size, Vec2 at,
                       const std::string& text, float fontSize, engine::ui::Color color) {
  auto* t = Placed(rt, name, parent, {0.5f, 0.5f}, size, at)->AddComponent<engine::ui::Text>();
  t->fontSize = fontSize;
  t->bold = true;
  t->color = color;
  t->wordWrap = false;
  t->SetText(text);
  return t;
}

// The word's letters, each whole (a letter of a language may take several bytes).
std::vector<std::string> Letters(const std::string& word) {
  std::vector<std::string> out;
  for (size_t i = 0; i < word.size();) {
    const auto lead = static_cast<unsigned char>(word[i]);
    // The lead byte of a UTF-8 character gives its length: 0xC3, which opens "é", is at least 0xC0
    // and below 0xE0, so two bytes are taken. A stray continuation byte counts as one, so the loop
    // still moves on, and substr shortens a character cut off at the end.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    out.push_back(word.substr(i, length));
    i += length;
  }
  return out;
}

// The caller hangs extras under the returned graphic's owner, so that they are shown and hidden
// with the figure. `goal` is matched against the outcome when the banner opens.
GoalAnimationHolder Group(engine::Runtime& rt, const char* name, GameObject* parent, bool goal,
                          std::vector<std::string> animations) {
  GameObject* o = Placed(rt, name, parent, {0.5f, 0.45f}, {630, 480});
  auto* g = o->AddComponent<SkeletonGraphic>();
  g->figure = "animations/goal_celebration.json";
  GoalAnimationHolder holder;
  holder.graphic = g;
  holder.animations = std::move(animations);
  holder.goal = goal;
  return holder;
}

}  // namespace

GoalAnimationWidgetSpine* BuildGoalBanner(engine::Runtime& rt, GameObject* canvas) {
  engine::Runtime::BuildScope scope(rt);  // everything in place before the widget wakes
  GameObject* root = rt.CreateObject("GoalAnimation", canvas);
  root->AddComponent<engine::ui::RectTransform>()->Stretch();
  root->AddComponent<engine::CanvasGroup>();
  auto* banner = root->AddComponent<GoalAnimationWidgetSpine>();
  banner->WidgetID = Widget_ID::GoalAnimation;

  GoalAnimationHolder happy = Group(rt, "Happy", root, true, {"happy_jump", "happy_spin"});
  GameObject* confetti = Placed(rt, "Confetti", &happy.graphic->Owner(), {0.5f, 0}, {0, 0});
  auto* c = confetti->AddComponent<engine::fx::ParticleSystem>();
  c->settings = GoalConfetti();
  happy.particles.push_back(c);
  GoalAnimationHolder sad = Group(rt, "Sad", root, false, {"sad_slump"});
  Word(rt, "Caption", &sad.graphic->Owner(), {700, 100}, {0, 300}, Localize("Match.Goal.Unlucky"), 70, {1, 1, 1, 1});
  // The holders are copied here, so the confetti has to be in `happy` before this line.
  banner->animationGroups = {happy, sad};

  // The word sits above the figure; its letters, laid over it, scale in one by one.
  GameObject* title = Placed(rt, "Title", root, {0.5f, 0.2f}, {760, 180});
  {
    // Upright, a fifth of the way down is the match's score bar and buttons: the word
    // stands just above the figure instead, clear of them.
    auto& placed = title->GetComponent<engine::ui::RectTransform>()->geometry;
    auto* upright = title->AddComponent<engine::ui::OrientationVariant>();
    upright->landscape.rect = placed;
    engine::ui::RectGeometry portrait = placed;
    portrait.anchorMin = portrait.anchorMax = {0.5f, 0.45f};
    // From the same anchor as the figure's, 330 up is half the figure's height (240) plus half the
    // title's (90), so the two boxes just touch.
    portrait.anchoredPosition = {0, -330};
    upright->portrait.rect = portrait;
    if (engine::ui::Canvas::Portrait()) upright->Apply(true);
  }
  const engine::ui::Color gold{1, 0.85f, 0.1f, 1};
  const std::string word = Localize("Match.Goal.Word");
  // The widget hides this whole word during the reveal and swaps it in for the letters at the end,
  // so both use the same font size and colour.
  banner->textGoal = Word(rt, "Word", title, {760, 180}, {}, word, 150, gold);
  GameObject* letters = Placed(rt, "Letters", title, {0.5f, 0.5f}, {760, 180});
  const std::vector<std::string> glyphs = Letters(word);
  const float step = 130;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Centres the row on 0: five letters stand at -260, -130, 0, 130 and 260, four at -195, -65,
    // 65 and 195. An empty word never gets here, so size() - 1 does not wrap.
    const float x = (static_cast<float>(i) - static_cast<float>(glyphs.size() - 1) / 2) * step;
    banner->childTextGoal.push_back(
        Word(rt, ("Letter" + std::to_string(i)).c_str(), letters, {step, 180}, {x, 0}, glyphs[i], 150, gold));
  }
  GameObject* shine = Placed(rt, "Shining", title, {0.5f, 0.5f}, {120, 200});
  auto* glow = shine->AddComponent<engine::ui::Image>();
  glow->sprite = "glow";
  glow->color = {1, 1, 0.85f, 0.7f};
  glow->raycastTarget = false;
  banner->imgSHining = shine->GetComponent<engine::ui::RectTransform>();
  return banner;
}

void RegisterAnimationComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::ui::RegisterComponentType("SkeletonGraphic", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* g = o.AddComponent<SkeletonGraphic>();
    g->figure = Read<std::string>(p, "figure", "");
    g->startingAnimation = Read<std::string>(p, "startingAnimation", "");
    g->startingLoop = Read<bool>(p, "loop", true);
    g->raycastTarget = false;
  });
  // A list left out of the layout becomes empty, and PlayAnimation then logs an error and leaves
  // both figures as they are.
  engine::ui::RegisterComponentType("FormationWidgetAnimationSpine", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* a = o.AddComponent<FormationWidgetAnimationSpine>();
    b.Bind(p, "skeletonGraphicLeft", a->skeletonGraphicLeft);
    b.Bind(p, "skeletonGraphicRight", a->skeletonGraphicRight);
    a->animationNameLeftList = Read<std::vector<std::string>>(p, "animationNameLeftList", {});
    a->animationNameRightList = Read<std::vector<std::string>>(p, "animationNameRightList", {});
  });
  // No properties are read: Awake looks for the SkeletonGraphic on this same object.
  engine::ui::RegisterComponentType("MainMenuMaskotAnimation", [](GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<MainMenuMaskotAnimation>();
  });
  engine::ui::RegisterComponentType("WinLoseAnimation", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* a = o.AddComponent<WinLoseAnimation>();
    b.Bind(p, "skeletonGraphicWin", a->skeletonGraphicWin);
    b.Bind(p, "skeletonGraphicLose", a->skeletonGraphicLose);
  });
  engine::ui::RegisterComponentType("WinLoseAnimationController", [](GameObject& o, const Json&, LayoutBinder&) {
    o.AddComponent<WinLoseAnimationController>();
  });
}
