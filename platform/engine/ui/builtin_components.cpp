#include "platform/engine/ui/builtin_components.h"

#include <array>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/link_text.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/rect_mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace engine::ui {
namespace {

template <class E, size_t N>
E ReadEnum(const Json& props, std::string_view key, const std::array<std::string_view, N>& names, E fallback) {
  std::string value = Read<std::string>(props, key, "");
  for (size_t i = 0; i < N; ++i)
    if (names[i] == value) return static_cast<E>(i);
  if (!value.empty()) LogLayoutError("layout", "unknown " + std::string(key) + " \"" + value + "\"");
  return fallback;
}

Padding ReadPadding(const Json& props) {
  auto it = props.find("padding");
  if (it == props.end()) return {};
  if (it->is_number()) {
    float p = it->get<float>();
    return {p, p, p, p};
  }
  return {Read<float>(*it, "left", 0), Read<float>(*it, "right", 0), Read<float>(*it, "top", 0),
          Read<float>(*it, "bottom", 0)};
}

Alignment ReadAlignment(const Json& props) {
  Vec2 a = ReadVec2(props.value("alignment", Json()), {0, 0});
  return {a.x, a.y};
}

void SetupSelectable(Selectable& s, const Json& props, LayoutBinder& binder) {
  s.SetInteractable(Read<bool>(props, "interactable", true));
  binder.Bind(props, "targetGraphic", s.targetGraphic);
}

void SetupGraphic(Graphic& g, const Json& props) {
  g.color = ReadColor(props.value("color", Json()), g.color);
  g.raycastTarget = Read<bool>(props, "raycastTarget", g.raycastTarget);
}

constexpr std::array<std::string_view, 6> kContentTypes{"standard", "password", "email",
                                                        "phone",    "integer",  "pin"};
constexpr std::array<std::string_view, 9> kAlignments{"topLeft",    "top",    "topRight",
                                                      "left",       "center", "right",
                                                      "bottomLeft", "bottom", "bottomRight"};
constexpr std::array<std::string_view, 3> kFits{"unconstrained", "min", "preferred"};
constexpr std::array<std::string_view, 3> kAspectModes{"none", "fitInParent", "envelopeParent"};
constexpr std::array<std::string_view, 3> kGridConstraints{"flexible", "columns", "rows"};
constexpr std::array<std::string_view, 3> kImageTypes{"simple", "sliced", "filled"};
constexpr std::array<std::string_view, 3> kFillMethods{"horizontal", "vertical", "radial"};

void Linear(LinearLayoutGroup& g, const Json& props) {
  g.layout.padding = ReadPadding(props);
  g.layout.spacing = Read<float>(props, "spacing", 0);
  g.layout.alignment = ReadAlignment(props);
  g.layout.controlWidth = Read<bool>(props, "controlWidth", true);
  g.layout.controlHeight = Read<bool>(props, "controlHeight", true);
  g.layout.expandWidth = Read<bool>(props, "expandWidth", true);
  g.layout.expandHeight = Read<bool>(props, "expandHeight", true);
}

void RegisterAll() {
  RegisterComponentType("Canvas", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* c = o.AddComponent<Canvas>();
    c->referenceResolution = ReadVec2(p.value("referenceResolution", Json()), c->referenceResolution);
    c->sortingOrder = Read<int>(p, "sortingOrder", 0);
    c->overrideSorting = Read<bool>(p, "overrideSorting", false);
  });
  RegisterComponentType("GraphicRaycaster", [](GameObject& o, const Json& p, LayoutBinder&) {
    o.AddComponent<GraphicRaycaster>()->SetEnabled(Read<bool>(p, "enabled", true));
  });
  RegisterComponentType("CanvasGroup", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* g = o.AddComponent<CanvasGroup>();
    g->alpha = Read<float>(p, "alpha", 1);
    g->interactable = Read<bool>(p, "interactable", true);
    g->blocksRaycasts = Read<bool>(p, "blocksRaycasts", true);
    g->ignoreParentGroups = Read<bool>(p, "ignoreParentGroups", false);
  });
  RegisterComponentType("Image", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* i = o.AddComponent<Image>();
    SetupGraphic(*i, p);
    i->sprite = Read<std::string>(p, "sprite", "");
    i->type = ReadEnum(p, "imageType", kImageTypes, ImageType::Simple);
    i->fillMethod = ReadEnum(p, "fillMethod", kFillMethods, FillMethod::Radial360);
    i->SetFillAmount(Read<float>(p, "fillAmount", 1));
    i->preserveAspect = Read<bool>(p, "preserveAspect", false);
  });
  RegisterComponentType("Text", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* t = o.AddComponent<Text>();
    SetupGraphic(*t, p);
    t->fontSize = Read<float>(p, "fontSize", t->fontSize);
    t->alignment = ReadEnum(p, "align", kAlignments, TextAlign::Center);
    t->wordWrap = Read<bool>(p, "wrap", true);
    t->bold = Read<bool>(p, "bold", false);
    t->SetRichText(Read<bool>(p, "richText", true));
    if (p.contains("key"))
      LocalizedLabel::Attach(*t, Read<std::string>(p, "key", ""));
    else
      t->SetText(Read<std::string>(p, "text", ""));
  });
  RegisterComponentType("LinkText", [](GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<LinkText>(); });
  RegisterComponentType("Button", [](GameObject& o, const Json& p, LayoutBinder& b) {
    SetupSelectable(*o.AddComponent<Button>(), p, b);
  });
  RegisterComponentType("Toggle", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* t = o.AddComponent<Toggle>();
    SetupSelectable(*t, p, b);
    b.Bind(p, "graphic", t->graphic);
    t->SetIsOnWithoutNotify(Read<bool>(p, "isOn", false));
    if (p.contains("group")) {
      auto group = std::make_shared<Ref<ToggleGroup>>();
      b.Bind(p, "group", *group);
      b.Later([t, group] { t->SetGroup(group->Get()); });
    }
  });
  RegisterComponentType("ToggleGroup", [](GameObject& o, const Json& p, LayoutBinder&) {
    o.AddComponent<ToggleGroup>()->allowSwitchOff = Read<bool>(p, "allowSwitchOff", false);
  });
  RegisterComponentType("Slider", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<Slider>();
    SetupSelectable(*s, p, b);
    b.Bind(p, "fillRect", s->fillRect);
    b.Bind(p, "handleRect", s->handleRect);
    s->SetRange(Read<float>(p, "min", 0), Read<float>(p, "max", 1));
    s->SetWholeNumbers(Read<bool>(p, "wholeNumbers", false));
    float value = Read<float>(p, "value", s->MinValue());
    b.Later([s, value] { s->SetValueWithoutNotify(value); });
  });
  RegisterComponentType("InputField", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* f = o.AddComponent<InputField>();
    SetupSelectable(*f, p, b);
    b.Bind(p, "textComponent", f->textComponent);
    b.Bind(p, "placeholder", f->placeholder);
    b.Bind(p, "submitButton", f->submitButton);
    f->contentType = ReadEnum(p, "contentType", kContentTypes, ContentType::Standard);
    f->characterLimit = Read<int>(p, "characterLimit", 0);
    std::string text = Read<std::string>(p, "text", "");
    b.Later([f, text] { f->SetTextWithoutNotify(text); });
  });
  RegisterComponentType("Dropdown", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* d = o.AddComponent<Dropdown>();
    SetupSelectable(*d, p, b);
    b.Bind(p, "captionText", d->captionText);
    d->itemColor = ReadColor(p.value("itemColor", Json()), d->itemColor);
    d->itemChosenColor = ReadColor(p.value("itemChosenColor", Json()), d->itemChosenColor);
    d->itemTextColor = ReadColor(p.value("itemTextColor", Json()), d->itemTextColor);
    d->AddOptions(Read<std::vector<std::string>>(p, "options", {}));
  });
  RegisterComponentType("ScrollRect", [](GameObject& o, const Json& p, LayoutBinder& b) {
    auto* s = o.AddComponent<ScrollRect>();
    b.Bind(p, "content", s->content);
    b.Bind(p, "viewport", s->viewport);
    b.Bind(p, "horizontalScrollbar", s->horizontalScrollbar);
    s->horizontal = Read<bool>(p, "horizontal", false);
    s->vertical = Read<bool>(p, "vertical", true);
  });
  RegisterComponentType("RectMask2D",
                        [](GameObject& o, const Json&, LayoutBinder&) { o.AddComponent<RectMask2D>(); });
  RegisterComponentType("LayoutElement", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* e = o.AddComponent<LayoutElement>();
    e->ignoreLayout = Read<bool>(p, "ignoreLayout", false);
    e->minWidth = Read<float>(p, "minWidth", -1);
    e->minHeight = Read<float>(p, "minHeight", -1);
    e->preferredWidth = Read<float>(p, "preferredWidth", -1);
    e->preferredHeight = Read<float>(p, "preferredHeight", -1);
    e->flexibleWidth = Read<float>(p, "flexibleWidth", -1);
    e->flexibleHeight = Read<float>(p, "flexibleHeight", -1);
  });
  RegisterComponentType("VerticalLayoutGroup", [](GameObject& o, const Json& p, LayoutBinder&) {
    Linear(*o.AddComponent<VerticalLayoutGroup>(), p);
  });
  RegisterComponentType("HorizontalLayoutGroup", [](GameObject& o, const Json& p, LayoutBinder&) {
    Linear(*o.AddComponent<HorizontalLayoutGroup>(), p);
  });
  RegisterComponentType("GridLayoutGroup", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* g = o.AddComponent<GridLayoutGroup>();
    g->layout.padding = ReadPadding(p);
    g->layout.cellSize = ReadVec2(p.value("cellSize", Json()), g->layout.cellSize);
    g->layout.spacing = ReadVec2(p.value("spacing", Json()), g->layout.spacing);
    g->layout.alignment = ReadAlignment(p);
    g->layout.constraint = ReadEnum(p, "constraint", kGridConstraints, GridConstraint::Flexible);
    g->layout.constraintCount = Read<int>(p, "constraintCount", 1);
  });
  RegisterComponentType("ContentSizeFitter", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* f = o.AddComponent<ContentSizeFitter>();
    f->horizontalFit = ReadEnum(p, "horizontalFit", kFits, ContentSizeFitter::Fit::Unconstrained);
    f->verticalFit = ReadEnum(p, "verticalFit", kFits, ContentSizeFitter::Fit::Unconstrained);
  });
  RegisterComponentType("AspectRatioFitter", [](GameObject& o, const Json& p, LayoutBinder&) {
    auto* f = o.AddComponent<AspectRatioFitter>();
    f->aspectMode = ReadEnum(p, "aspectMode", kAspectModes, AspectRatioFitter::Mode::None);
    f->aspectRatio = Read<float>(p, "aspectRatio", 1.0f);
    if (!(f->aspectRatio > 0)) {
      LogLayoutError("layout", "AspectRatioFitter: aspectRatio must be above 0");
      f->aspectMode = AspectRatioFitter::Mode::None;
    }
  });
}

}  // namespace

void RegisterBuiltinComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAll();
}

}  // namespace engine::ui
