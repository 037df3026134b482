#pragma once
// The layout factories of the UI layer's own components (see layout_loader.h).

namespace engine::ui {

// Registers "Canvas", "CanvasGroup", "Image", "Text", "Button", "Toggle", "ToggleGroup",
// "Slider", "InputField", "Dropdown", "ScrollRect", "RectMask2D", "LayoutElement",
// "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup" and
// "ContentSizeFitter", "AspectRatioFitter". Safe to call more than once.
void RegisterBuiltinComponents();

}  // namespace engine::ui
