#include "platform/engine/ui/draw_list.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/group_state.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

void Walk(GameObject& o, const GroupState& parentGroup, Rect clip, std::vector<DrawItem>& out) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  GroupState group = ChildGroup(parentGroup, o);
  if (group.alpha <= 0) return;
  Rect rect = WorldRectOf(o);
  if (o.GetComponent<RectMask2D>()) clip = clip.Intersect(rect);
  for (const Image* img : o.GetComponents<Image>())
    if (img->Enabled() && img->color.a > 0)
      out.push_back({DrawItem::Kind::Image, &o, rect, clip, Faded(img->color, group.alpha), img, nullptr});
  for (const Text* t : o.GetComponents<Text>())
    if (t->Enabled() && !t->GetText().empty())
      out.push_back({DrawItem::Kind::Text, &o, rect, clip, Faded(t->color, group.alpha), nullptr, t});
  for (GameObject* child : o.Children()) Walk(*child, group, clip, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
  Canvas::ForceUpdateCanvases();
  std::vector<DrawItem> out;
  for (Canvas* canvas : Canvas::RootCanvases()) {
    GameObject& root = canvas->Owner();
    if (!root.ActiveInHierarchy()) continue;
    GroupState above = root.Parent() ? EffectiveGroup(*root.Parent()) : GroupState{};
    Walk(root, above, canvas->ScreenRect(), out);
  }
  return out;
}

std::string DumpShownText() {
  std::string dump;
  for (const DrawItem& item : BuildDrawList()) {
    if (item.kind != DrawItem::Kind::Text || item.clip.Intersect(item.rect).Empty()) continue;
    dump += item.object->Name() + ": " + item.text->ShownText() + "\n";
  }
  return dump;
}

bool IsShown(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return false;
  const GameObject* root = nullptr;
  for (const GameObject* p = &object; p; p = p->Parent())
    if (const auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = p;
  return root && EffectiveGroup(object).alpha > 0;
}

}  // namespace engine::ui
