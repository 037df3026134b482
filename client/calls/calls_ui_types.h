#pragma once
// The layout types of calls: the conference call, the in-match call panel and the
// voice components.

void RegisterCallsUi();
