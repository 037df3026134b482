#pragma once
// The layout types of the assets subsystem, so screen layouts can carry them:
// "AssetDownloaderUi", the asset-holder managers and controllers (holders listed as
// {"group": G, "holder": "path/to/an/Image"}), "ThemeDropdownSelect" and the pack
// panel. Safe to call twice.

void RegisterAssetComponents();
