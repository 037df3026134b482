#pragma once
// The layout types of the menus' components, so screen layouts in content/ui can
// carry them: "UI_Manager", "Page", "Widget", the standard widgets, the pages and
// scene handlers of the start-up road and the small components. Safe to call twice.

void RegisterMenuComponents();
