#pragma once
// Everything the loader must know to read the game's content: the game's asset
// types and the component prototypes of its maps.

namespace sim {
class AssetLoader;
}

void RegisterGameAssetTypes(sim::AssetLoader& loader);
