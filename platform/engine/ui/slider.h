#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the
// slider's rect from left (minimum) to right (maximum). Every value is clamped.

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;    // stretched from the left to the value
  Ref<RectTransform> handleRect;  // anchored at the value

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  // Where the value runs from its least to its most: the handle's parent when the
  // handle moves in an area of its own (inset to keep it inside the track), else the slider.
  Rect SlideArea() const;

  bool HandlesPointer(PointerKind) const override { return true; }
  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnScroll(PointerEvent&) override {}
  void OnKey(Key key) override;

 protected:
  void RemapReferences(const CloneMap& map) override;

 private:
  float Clamp(float v) const;
  void Set(float value, bool notify);
  void FromPointer(const PointerEvent& e);
  void PlaceVisuals();

  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine::ui
