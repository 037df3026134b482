#pragma once
// The layout types of the pages behind the log-in (registration, account recovery,
// the main menu's pages), so screen layouts in content/ui can carry them. Safe to
// call twice.

void RegisterMenuPages();
