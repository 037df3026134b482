/*
 * Holds a value within its range and keeps the fill and handle in line with it. Pointer and key
 * input, range changes and callers all end in Set, which ignores non-finite input, clamps, places
 * the visuals and then notifies if the value changed.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/rect_transform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
  // std::clamp needs the lower bound first, so the ends are ordered here and a reversed range is
  // accepted.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::Set(float value, bool notify) {
  if (!std::isfinite(value)) return;  // a zero-width area or a bad caller: the value stays
  float clamped = Clamp(value);
  if (clamped == value_) {
    // The value may be unchanged while the range is not: 1 sits at the end of 0..1 but halfway
    // along 0..2.
    PlaceVisuals();
    return;
  }
  value_ = clamped;
  PlaceVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero; the handle goes to the start.
  if (max_ == min_) return 0;
  return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

Rect Slider::SlideArea() const {
  const RectTransform* handle = handleRect.Get();
  GameObject* area = handle ? handle->Owner().Parent() : nullptr;
  return WorldRectOf(area ? *area : Owner());
}

void Slider::FromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const Rect r = SlideArea();
  if (r.width <= 0) return;
  // A press 200 into an area 500 wide gives 0.4; positions beyond either end are clamped.
  SetNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FromPointer(e);
}

void Slider::OnDrag(PointerEvent& e) { FromPointer(e); }

void Slider::OnKey(Key key) {
  if (!IsInteractable()) return;
  float step = wholeNumbers_ ? 1.f : (max_ - min_) * 0.1f;
  if (key == Key::Left) SetValue(value_ - step);
  if (key == Key::Right) SetValue(value_ + step);
}

void Slider::PlaceVisuals() {
  float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->geometry.anchorMin = {0, 0};
    fill->geometry.anchorMax = {t, 1};
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->geometry.anchorMin = {t, 0};
    handle->geometry.anchorMax = {t, 1};
  }
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(fillRect);
  map.Remap(handleRect);
}

}  // namespace engine::ui
