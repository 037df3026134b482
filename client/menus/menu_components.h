#pragma once
// The layout types of the menus' components, so screen layouts in content/ui can
// carry them: the shared pop-ups and controls, the menus' own widgets, the pages and
// scene handlers of the start-up road. Safe to call twice.

void RegisterMenuComponents();
