#pragma once
// What an object of a layout changes when the screen is held upright: a layout written
// for a landscape screen names, per object, the rect, visibility and font size it takes
// on a portrait screen ("portrait": {"rect": {...}, "active": false, "fontSize": 30}).
// Both forms are kept; turning the screen applies the matching one to every object.
// The landscape form is the object as its layout built it, so code that later moves or
// shows the object itself should not also give it a portrait form.

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/ui/rect_math.h"

namespace engine::ui {

class OrientationVariant : public Component {
 public:
  struct Form {
    std::optional<RectGeometry> rect;
    std::optional<bool> active;
    std::optional<float> fontSize;
  };
  Form landscape, portrait;

  OrientationVariant();
  OrientationVariant(const OrientationVariant& other);
  ~OrientationVariant() override;

  // Gives the object the form for the screen's orientation.
  void Apply(bool portraitScreen);
  // Every live variant, after the screen turned.
  static void ApplyAll(bool portraitScreen);
};

}  // namespace engine::ui
