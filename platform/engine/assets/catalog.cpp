/*
 * Turns the catalogue's JSON text into lists of bundles and assets with lookup by id and address,
 * or refuses it with a reason. The field helpers throw Bad at the first problem, and Parse turns
 * that into an empty result with the error text. Bundles are read before assets, because assets
 * refer to them. Match then picks entries by key, and BundlesFor turns entries into an ordered
 * list of bundles. The pointers handed out lead into the catalogue's own vectors and hold only
 * while those stay unchanged.
 */
#include "platform/engine/assets/catalog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>
#include <stdexcept>

#include "platform/engine/data_paths.h"

namespace engine::assets {

namespace {

using Json = nlohmann::json;

// Used in both directions. A new AssetType needs a row here and a larger count; without it
// TypeName gives "?" and Parse refuses the type.
constexpr std::array<std::pair<AssetType, std::string_view>, 6> kTypeNames{{
    {AssetType::Sprite, "Sprite"},
    {AssetType::SpriteAtlas, "SpriteAtlas"},
    {AssetType::Texture, "Texture"},
    {AssetType::Template, "Template"},
    {AssetType::Settings, "Settings"},
    {AssetType::Scene, "Scene"},
}};

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reference leads into the parsed JSON and is good only as long as that lives. The where text
// opens the error message.
const Json& Field(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw Bad(where + ": no \"" + name + "\"");
  return *it;
}

// The field must be present and a string even when it may be empty. The length is counted in
// bytes, so text outside ASCII reaches the limit with fewer characters.
std::string Text(const Json& object, const char* name, const std::string& where, bool mayBeEmpty = false) {
  const Json& v = Field(object, name, where);
  if (!v.is_string()) throw Bad(where + ": \"" + name + "\" is not a text");
  std::string s = v.get<std::string>();
  if (!mayBeEmpty && s.empty()) throw Bad(where + ": \"" + name + "\" is empty");
  if (s.size() > 512) throw Bad(where + ": \"" + name + "\" is longer than 512 characters");
  return s;
}

// An empty list is fine, an empty text inside it is not. Order and repeats are kept.
std::vector<std::string> Texts(const Json& object, const char* name, const std::string& where) {
  const Json& v = Field(object, name, where);
  if (!v.is_array()) throw Bad(where + ": \"" + name + "\" is not a list");
  if (v.size() > 256) throw Bad(where + ": \"" + name + "\" has more than 256 entries");
  std::vector<std::string> out;
  for (const Json& item : v) {
    if (!item.is_string() || item.get<std::string>().empty()) throw Bad(where + ": \"" + name + "\" holds a non-text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Upper-case digits are refused, so a hash has a single spelling.
bool Hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string_view TypeName(AssetType type) {
  for (const auto& [t, name] : kTypeNames)
    if (t == type) return name;
  return "?";
}

// The match is exact, so "sprite" is not found.
std::optional<AssetType> TypeFromName(std::string_view name) {
  for (const auto& [t, n] : kTypeNames)
    if (n == name) return t;
  return std::nullopt;
}

std::optional<Catalog> Catalog::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Catalog> {
    if (error) *error = "catalogue refused: " + why;
    return std::nullopt;
  };
  // Tested before parsing, so an oversized text costs no parsing work or memory.
  if (text.size() > kMaxCatalogBytes) return fail("longer than " + std::to_string(kMaxCatalogBytes) + " bytes");
  // The false turns off parse exceptions; broken JSON comes back as a discarded value instead.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  try {
    Catalog c;
    const Json& format = Field(root, "format", "catalogue");
    // The kind is tested before get, here and below, because a type error from the JSON library is
    // not a Bad and would escape the catch. A format of 1.0 is refused too, as it is not an
    // integer.
    if (!format.is_number_integer() || format.get<std::int64_t>() != 1) throw Bad("unknown format");
    const Json& bundles = Field(root, "bundles", "catalogue");
    const Json& assets = Field(root, "assets", "catalogue");
    if (!bundles.is_array() || !assets.is_array()) throw Bad("\"bundles\" and \"assets\" must be lists");
    // The limit covers both lists together: 5000 bundles with 15001 assets is one too many.
    if (bundles.size() + assets.size() > kMaxCatalogEntries) throw Bad("too many entries");
    for (const Json& b : bundles) {
      if (!b.is_object()) throw Bad("a bundle is not an object");
      BundleInfo info;
      info.id = Text(b, "id", "bundle");
      // The id names the bundle's files in the cache, the file its address beside
      // the catalogue: both must be plain file names.
      if (!IsPlainFileName(info.id)) throw Bad("bundle id \"" + info.id + "\" is not allowed");
      const std::string where = "bundle " + info.id;
      info.file = Text(b, "file", where);
      if (!IsPlainFileName(info.file)) throw Bad(where + ": file name \"" + info.file + "\" is not allowed");
      const Json& bytes = Field(b, "bytes", where);
      // 2^31 itself is still allowed. An unsigned number too big for 64 signed bits turns negative
      // in get and is refused by the first comparison.
      if (!bytes.is_number_integer() || bytes.get<std::int64_t>() <= 0 || bytes.get<std::int64_t>() > kMaxBundleBytes)
        throw Bad(where + ": \"bytes\" is not a size");
      info.bytes = bytes.get<std::int64_t>();
      info.sha256 = Text(b, "sha256", where);
      if (!Hex64(info.sha256)) throw Bad(where + ": \"sha256\" is not 64 hex digits");
      info.dependencies = Texts(b, "dependencies", where);
      if (c.FindBundle(info.id)) throw Bad(where + ": listed twice");
      c.bundles.push_back(std::move(info));
      // Rebuilt after each bundle, so that the FindBundle test above sees the ones already read
      // and catches a repeated id.
      c.Index();
    }
    // Runs once all bundles are known, so a bundle may depend on one listed after it. Cycles pass
    // here and are dealt with in BundlesFor.
    for (const BundleInfo& b : c.bundles)
      for (const std::string& d : b.dependencies)
        if (!c.FindBundle(d)) throw Bad("bundle " + b.id + ": unknown dependency " + d);
    for (const Json& a : assets) {
      if (!a.is_object()) throw Bad("an asset is not an object");
      AssetEntry entry;
      entry.address = Text(a, "address", "asset");
      const std::string where = "asset " + entry.address;
      const std::string type = Text(a, "type", where);
      auto t = TypeFromName(type);
      if (!t) throw Bad(where + ": unknown type " + type);
      entry.type = *t;
      entry.labels = Texts(a, "labels", where);
      // Both may be empty at this point because scenes have no bundle. For other types an empty
      // bundle fails the lookup below, since no bundle can have an empty id.
      entry.bundle = Text(a, "bundle", where, true);
      entry.entry = Text(a, "entry", where, true);
      if (entry.type != AssetType::Scene) {
        if (!c.FindBundle(entry.bundle)) throw Bad(where + ": unknown bundle \"" + entry.bundle + "\"");
        if (entry.entry.empty()) throw Bad(where + ": no bundle member");
      }
      c.assets.push_back(std::move(entry));
    }
    c.Index();
    // The index keeps one position per address, so three assets of which two share an address give
    // two positions, and the sizes differ.
    if (c.addressIndex_.size() != c.assets.size()) throw Bad("an address is listed twice");
    return c;
  } catch (const Bad& e) {
    return fail(e.what());
  }
}

// Stores positions rather than pointers, so they stay right when a vector grows or the catalogue
// is copied or moved. The vectors are public, but a change made from outside does not update the
// index.
void Catalog::Index() {
  bundleIndex_.clear();
  addressIndex_.clear();
  for (std::size_t i = 0; i < bundles.size(); ++i) bundleIndex_.emplace(bundles[i].id, i);
  for (std::size_t i = 0; i < assets.size(); ++i) addressIndex_.emplace(assets[i].address, i);
}

const BundleInfo* Catalog::FindBundle(std::string_view id) const {
  auto it = bundleIndex_.find(id);
  return it == bundleIndex_.end() ? nullptr : &bundles[it->second];
}

const AssetEntry* Catalog::FindAddress(std::string_view address) const {
  auto it = addressIndex_.find(address);
  return it == addressIndex_.end() ? nullptr : &assets[it->second];
}

// An entry whose address and label both equal the key is still returned once. This goes through
// all assets, unlike FindAddress.
std::vector<const AssetEntry*> Catalog::Match(std::string_view key) const {
  std::vector<const AssetEntry*> out;
  for (const AssetEntry& a : assets) {
    bool hit = a.address == key;
    for (const std::string& l : a.labels) hit = hit || l == key;
    if (hit) out.push_back(&a);
  }
  return out;
}

std::vector<const BundleInfo*> Catalog::BundlesFor(const std::vector<const AssetEntry*>& entries) const {
  std::vector<const BundleInfo*> out;
  std::set<std::string, std::less<>> seen, visiting;
  // Depth first, dependencies first; a cycle is cut where it closes.
  auto visit = [&](auto& self, const BundleInfo& b) -> void {
    // With a needing b and b needing a, starting at a, the second visit to a stops here; b is then
    // added first and a after it. Without the visiting set the recursion would not end.
    if (seen.count(b.id) || visiting.count(b.id)) return;
    visiting.insert(b.id);
    for (const std::string& d : b.dependencies)
      if (const BundleInfo* dep = FindBundle(d)) self(self, *dep);
    visiting.erase(b.id);
    seen.insert(b.id);
    // Added after its dependencies: if theme_Night needs core, the result is core, theme_Night.
    out.push_back(&b);
  };
  // Null entries and entries without a bundle, such as scenes, add nothing.
  for (const AssetEntry* e : entries)
    if (e && !e->bundle.empty())
      if (const BundleInfo* b = FindBundle(e->bundle)) visit(visit, *b);
  return out;
}

std::optional<SubAddress> SplitSubAddress(std::string_view address) {
  const std::size_t open = address.find('[');
  // At least one character must stand before the bracket and one inside it, and the closing
  // bracket must come last: "a[b]" has open at 1 and just reaches the 4 characters needed.
  if (open == std::string_view::npos || open == 0 || address.size() < open + 3 || address.back() != ']')
    return std::nullopt;
  // "Night[background]" has 17 characters with open at 5, so the name takes 17 - 5 - 2 = 10.
  std::string_view name = address.substr(open + 1, address.size() - open - 2);
  // Refuses nested or repeated brackets: "a[b[c]]" would give the name "b[c]".
  if (name.find_first_of("[]") != std::string_view::npos) return std::nullopt;
  return SubAddress{std::string(address.substr(0, open)), std::string(name)};
}

}  // namespace engine::assets
