#pragma once
// The layout types of the lobby's player lists and challenges.

void RegisterFriendsUi();
