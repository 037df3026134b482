/*
 * Registers each variant in a shared list from construction to destruction, so that a turn of the
 * screen can reach them all. Applying a form touches just the fields it sets.
 */
#include "platform/engine/ui/orientation_variant.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {
std::vector<OrientationVariant*>& Live() {
  static std::vector<OrientationVariant*> live;
  return live;
}
}  // namespace

OrientationVariant::OrientationVariant() { Live().push_back(this); }

// A copy has to register itself too, or ApplyAll would never reach it.
OrientationVariant::OrientationVariant(const OrientationVariant& other)
    : Component(other), landscape(other.landscape), portrait(other.portrait) {
  Live().push_back(this);
}

OrientationVariant::~OrientationVariant() { std::erase(Live(), this); }

void OrientationVariant::Apply(bool portraitScreen) {
  const Form& form = portraitScreen ? portrait : landscape;
  if (form.rect)
    if (auto* rt = Owner().GetComponent<RectTransform>()) rt->geometry = *form.rect;
  if (form.fontSize)
    if (auto* text = Owner().GetComponent<Text>()) text->fontSize = *form.fontSize;
  if (form.active) Owner().SetActive(*form.active);
}

void OrientationVariant::ApplyAll(bool portraitScreen) {
  // Showing or hiding an object may make or free others' variants: walk a copy.
  const std::vector<OrientationVariant*> all = Live();
  // A freed variant is recognised by comparing its pointer, before anything is read through it.
  // Variants made during the walk are not visited in this pass.
  for (OrientationVariant* v : all)
    if (std::find(Live().begin(), Live().end(), v) != Live().end()) v->Apply(portraitScreen);
}

}  // namespace engine::ui
