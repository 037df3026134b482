#pragma once
// The layout types of the menus' entries to a match on this phone: the formation
// picker and its views, and the buttons that start a local match.

void RegisterMatchMenuComponents();
