#pragma once
// The asset catalogue: every address the client can load (its type, labels and the
// bundle that holds it) and every bundle (its file, size, SHA-256 and the bundles it
// needs). It arrives from the asset host, so it is read as untrusted text: every
// field is checked and a bad catalogue is refused whole with the reason.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

enum class AssetType { Sprite, SpriteAtlas, Texture, Template, Settings, Scene };
std::string_view TypeName(AssetType type);
std::optional<AssetType> TypeFromName(std::string_view name);

struct BundleInfo {
  std::string id;
  std::string file;  // relative to the catalogue's location
  std::int64_t bytes = 0;
  std::string sha256;  // 64 lower-case hex digits
  std::vector<std::string> dependencies;
};

struct AssetEntry {
  std::string address;
  AssetType type = AssetType::Sprite;
  std::vector<std::string> labels;
  std::string bundle;  // empty: built into the client (scenes)
  std::string entry;   // the member of the bundle
};

// Limits against a hostile catalogue.
inline constexpr std::size_t kMaxCatalogBytes = 4u << 20;
inline constexpr std::size_t kMaxCatalogEntries = 20000;
inline constexpr std::int64_t kMaxBundleBytes = std::int64_t{1} << 31;

class Catalog {
 public:
  std::vector<BundleInfo> bundles;
  std::vector<AssetEntry> assets;

  // The catalogue in `text`, or nothing with `error` saying what is wrong.
  static std::optional<Catalog> Parse(std::string_view text, std::string* error);

  const BundleInfo* FindBundle(std::string_view id) const;
  const AssetEntry* FindAddress(std::string_view address) const;
  // Every entry whose address or one of whose labels is `key`, in catalogue order.
  std::vector<const AssetEntry*> Match(std::string_view key) const;
  // The bundles the entries need, their dependencies included, each once, in a
  // stable order (dependencies before the bundles that need them).
  std::vector<const BundleInfo*> BundlesFor(const std::vector<const AssetEntry*>& entries) const;

 private:
  void Index();
  std::map<std::string, std::size_t, std::less<>> bundleIndex_, addressIndex_;
};

// "atlas[name]" split into its two parts; nothing when the address has no such form.
struct SubAddress {
  std::string atlas, name;
};
std::optional<SubAddress> SplitSubAddress(std::string_view address);

}  // namespace engine::assets
