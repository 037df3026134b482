#pragma once
// Addressable assets: the catalogue, downloadable bundles and the local cache.
//
// The catalogue comes from the asset host ("<remote>/catalog.json", bundles beside
// it) and is kept in the cache, so a later start without the network works from
// what was downloaded before; with no host the catalogue and bundles of a local
// folder (the build's own) serve. Bundles are downloaded into the cache through a
// partial file (resumed with a range request when the host allows it) and renamed
// when whole; each bundle's SHA-256 is checked before its first use in a run, and
// a bundle that does not match is deleted and its assets reported missing.
// A catalogue kept from before serves at once while the host is asked for a newer
// one in the background, which is taken up between operations; bundle versions it
// no longer names are then deleted. Downloads stop past the size the catalogue
// gives, and a bundle may unpack to a bounded size only.
//
// Every operation completes on the main loop, from Tick() (which the runtime's
// poll hook calls each frame once the system is installed).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/assets/asset_operation.h"
#include "platform/engine/assets/bundle_archive.h"
#include "platform/engine/assets/catalog.h"
#include "platform/engine/event.h"
#include "platform/engine/runtime.h"
#include "platform/http/http_client.h"

namespace engine::assets {

enum class MergeMode { Union, Intersection };

class AssetSystem {
 public:
  struct Options {
    std::string remoteUrl;             // "https://host/assets"; empty: no host
    // Catalogue and bundles shipped beside the client: used when there is no host,
    // or when the host cannot be reached and nothing was downloaded before. May be empty.
    std::filesystem::path localFolder;
    std::filesystem::path cacheFolder;  // downloaded catalogue and bundles
    std::shared_ptr<http::HttpClient> http;  // polled by Tick(); needed with a host
  };

  explicit AssetSystem(Options options);
  ~AssetSystem();
  AssetSystem(const AssetSystem&) = delete;
  AssetSystem& operator=(const AssetSystem&) = delete;

  // The process-wide system; Install hooks it to the runtime's poll (when a
  // runtime exists) and replaces the previous one.
  static AssetSystem* Current();
  static void Install(std::unique_ptr<AssetSystem> system);

  // Called for every failure of an operation (one handler for the process).
  using ExceptionHandler = std::function<void(const Operation&, const OperationException&)>;
  static void SetExceptionHandler(ExceptionHandler handler);
  // Writes the failure to the log: what a handler passes on when it keeps one.
  static void LogException(const Operation& op, const OperationException& failure);

  // Bytes still to download for a key (an address or a label) or a list of keys;
  // 0 when all is here. A failure (no catalogue, unknown key) ends with status
  // Failed and a result of 0.
  SizeHandle GetDownloadSizeAsync(std::vector<std::string> keys);
  SizeHandle GetDownloadSizeAsync(const std::string& key) { return GetDownloadSizeAsync(std::vector<std::string>{key}); }
  // Downloads every bundle the keys need. Progress and byte counts are those of
  // this operation (what was missing when it started).
  DownloadHandle DownloadDependenciesAsync(std::vector<std::string> keys, bool autoReleaseHandle = false);
  DownloadHandle DownloadDependenciesAsync(const std::string& key, bool autoReleaseHandle = false) {
    return DownloadDependenciesAsync(std::vector<std::string>{key}, autoReleaseHandle);
  }

  // One asset by address, or a sprite of an atlas by "atlas[name]". A missing
  // asset ends Failed with no result (InvalidKey for an address the catalogue lacks).
  Handle<Sprite> LoadSpriteAsync(const std::string& address);
  Handle<SpriteAtlas> LoadAtlasAsync(const std::string& address);
  Handle<TextAsset> LoadTextAsync(const std::string& address);
  // Every sprite (atlases: every atlas) under a key, `each` called as each arrives.
  Handle<std::vector<Sprite>> LoadSpritesAsync(const std::string& key, std::function<void(const Sprite&)> each);
  Handle<std::vector<SpriteAtlas>> LoadAtlasesAsync(const std::string& key, std::function<void(const SpriteAtlas&)> each);

  LocationsHandle LoadResourceLocationsAsync(std::vector<std::string> keys, MergeMode mode,
                                             std::optional<AssetType> type = std::nullopt);
  // A scene by name: the catalogue must list it; the runtime loads it.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                                                     bool activateOnLoad = true, int priority = 100);

  void Release(const std::shared_ptr<Operation>& handle);

  // Runs the transfers and completes what is due. Called each frame.
  void Tick();

  // For tests and the pack panel: what the system knows now.
  const Catalog* CurrentCatalog() const { return catalog_ ? &*catalog_ : nullptr; }
  bool IsBundleCached(const std::string& bundleId) const;
  // Where a bundle is kept in the cache; nothing when its id would leave the cache.
  std::optional<std::filesystem::path> CachedBundlePath(const BundleInfo& bundle) const;
  std::optional<std::filesystem::path> PartialBundlePath(const BundleInfo& bundle) const;
  // True while a catalogue fetched behind the cached one has not been taken up yet.
  bool RefreshingCatalog() const { return refreshing_ || pendingCatalog_.has_value(); }

 private:
  struct Transfer;
  enum class CatalogState { NotAsked, Fetching, Ready, Failed };

  // Runs `then` once the catalogue is known (fetched, cached or local).
  void WithCatalog(std::function<void(const OperationException*)> then);
  void FetchCatalog();
  void CatalogReady(std::optional<OperationException> failure);
  // A fetched catalogue is taken up only between operations: theirs point into the old one.
  void AdoptPendingCatalog();
  // Bundle files and unpacked folders of versions the catalogue no longer names.
  void RemoveSuperseded() const;
  // Every file of the cache is named through here: nothing for a name that would leave it.
  std::optional<std::filesystem::path> CachePath(const std::string& relative) const;
  // Entries under the keys, or the failure when a key matches nothing.
  std::optional<std::vector<const AssetEntry*>> Resolve(const std::vector<std::string>& keys, MergeMode mode,
                                                        OperationException* failure) const;
  std::int64_t MissingBytes(const std::vector<const BundleInfo*>& bundles) const;
  // Downloads the bundles one after another; `progress` gets the bytes of this
  // run, `done` the failure or nothing.
  void FetchBundles(std::vector<const BundleInfo*> bundles, std::function<void(std::int64_t)> progress,
                    std::function<void(std::optional<OperationException>)> done);
  void FetchNext(const std::shared_ptr<Transfer>& t);
  // The verified, opened archive of a bundle that is here (cache or local folder).
  const BundleArchive* Open(const BundleInfo& bundle, OperationException* failure);
  std::optional<std::filesystem::path> Unpacked(const BundleInfo& bundle, OperationException* failure);
  std::optional<std::filesystem::path> HerePath(const BundleInfo& bundle) const;
  // Makes the entry's bundle (and its dependencies) here, then runs `use`.
  void WithBundles(const AssetEntry& entry, std::function<void(const OperationException*)> use);
  std::optional<SpriteAtlas> ReadAtlas(const AssetEntry& entry, OperationException* failure);
  std::optional<Sprite> ReadSprite(const AssetEntry& entry, OperationException* failure);

  // Queues the completion for the next tick (never inline).
  void Later(std::function<void()> work);
  void Fail(const std::shared_ptr<Operation>& op, OperationException failure);

  Options options_;
  std::optional<Catalog> catalog_;
  std::string catalogBase_;  // where bundles are fetched from
  CatalogState catalogState_ = CatalogState::NotAsked;
  bool useLocalBundles_ = false;
  bool refreshing_ = false;  // the host is asked while the cached catalogue serves
  std::optional<Catalog> pendingCatalog_;
  std::string pendingCatalogText_;
  std::vector<std::function<void(const OperationException*)>> catalogWaiters_;
  OperationException catalogFailure_;
  std::map<std::string, BundleArchive, std::less<>> opened_;  // by bundle id
  mutable std::set<std::string, std::less<>> verified_;        // bundle files checked this run
  std::vector<std::function<void()>> due_;
  std::vector<std::shared_ptr<Transfer>> transfers_;
  std::map<std::string, std::vector<std::function<void(std::optional<OperationException>)>>, std::less<>> fetching_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers that come after the end
  Runtime* hookedRuntime_ = nullptr;
  ListenerId pollListener_ = 0;
};

// The SHA-256 of a file as 64 lower-case hex digits; empty when unreadable.
std::string FileSha256(const std::filesystem::path& file);

}  // namespace engine::assets
