/*
 * Turns JSON asset files into entries of an asset catalog. A load runs in fixed stages: the
 * sources are parsed into a staged list, the staged assets are added to a copy of the catalog,
 * their links are checked against that copy, and only then does the copy replace the catalog.
 * Readers registered by type name build the assets, and the Map reader hands components on to a
 * second table of readers. Format errors inside a file travel as exceptions that name the place,
 * and Load turns them into an error text.
 */
#include "platform/sim/assets/asset_loader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>


namespace sim {

namespace {

constexpr int kFormatVersion = 1;

// Circle is looked for first, then Box; having neither is an error. Sizes are compared as raw
// values, so a raw radius of 1 is the smallest accepted, and a box needs both half extents above
// zero.
ShapeDesc ReadShape(const FieldReader& fields) {
  const FieldReader shape = fields.Object("Shape");
  ShapeDesc out;
  if (shape.Has("Circle")) {
    const FieldReader circle = shape.Object("Circle");
    out.Type = ShapeDesc::Kind::Circle;
    out.Radius = circle.FixedRaw("Radius");
    circle.RejectUnknownKeys();
    if (out.Radius.Raw <= 0) circle.Fail("Radius", "must be positive");
  } else if (shape.Has("Box")) {
    const FieldReader box = shape.Object("Box");
    out.Type = ShapeDesc::Kind::Box;
    out.HalfExtents = box.Vector2("HalfExtents");
    box.RejectUnknownKeys();
    if (out.HalfExtents.X.Raw <= 0 || out.HalfExtents.Y.Raw <= 0) box.Fail("HalfExtents", "must be positive");
  } else {
    fields.Fail("Shape", "expected {\"Circle\": ...} or {\"Box\": ...}");
  }
  shape.RejectUnknownKeys();
  return out;
}

std::unique_ptr<ComponentPrototype> ReadTransform(const FieldReader& fields, const MapEntityNames&) {
  auto out = std::make_unique<Transform2DPrototype>();
  out->Position = fields.Vector2("Position");
  out->Rotation = fields.FixedRaw("Rotation", Fixed::Zero);
  return out;
}

std::unique_ptr<ComponentPrototype> ReadBody(const FieldReader& fields, const MapEntityNames&) {
  auto out = std::make_unique<PhysicsBody2DPrototype>();
  out->Mass = fields.FixedRaw("Mass");
  if (out->Mass.Raw <= 0) fields.Fail("Mass", "must be positive");
  out->LinearDrag = fields.FixedRaw("LinearDrag", Fixed::Zero);
  out->AngularDrag = fields.FixedRaw("AngularDrag", Fixed::Zero);
  out->Kinematic = fields.Bool("Kinematic", false);
  return out;
}

std::unique_ptr<ComponentPrototype> ReadCollider(const FieldReader& fields, const MapEntityNames&) {
  auto out = std::make_unique<PhysicsCollider2DPrototype>();
  out->Shape = ReadShape(fields);
  out->Layer = fields.String("Layer");
  out->Restitution = fields.FixedRaw("Restitution", Fixed::Zero);
  out->IsTrigger = fields.Bool("IsTrigger", false);
  return out;
}

}  // namespace

// Stops at the first component that reports a problem. The index in the text counts from 0 while
// map entity ids count from 1, so Entities[0] is the entity with id 1.
std::string Map::Link(const AssetDatabase& database) const {
  for (size_t i = 0; i < Entities.size(); ++i) {
    for (const auto& component : Entities[i].Components) {
      if (std::string problem = component->Link(database); !problem.empty()) {
        return "Entities[" + std::to_string(i) + "] '" + Entities[i].Name + "' " + std::string(component->ComponentName()) +
               ": " + problem;
      }
    }
  }
  return {};
}

// A string is looked up among the names; anything else must read as an integer. The range is
// checked in 64 bits before the cast, so 2147483648 is refused instead of wrapping.
MapEntityId MapEntityNames::Resolve(const nlohmann::json& value, const std::string& where) const {
  if (value.is_string()) {
    const auto it = ids_.find(value.get<std::string>());
    if (it == ids_.end()) throw AssetFormatError(where + ": no entity of the map is named " + value.dump());
    return it->second;
  }
  const int64_t id = FieldReader::ToInt64(value, where);
  if (id < 0 || id > INT32_MAX) throw AssetFormatError(where + ": map entity id " + std::to_string(id) + " is negative or too large");
  return static_cast<MapEntityId>(id);
}

MapEntityId MapEntityNames::Resolve(const FieldReader& fields, std::string_view key) const {
  // An absent reference gives 0, which no entity has because ReadMap numbers them from 1.
  if (!fields.Has(key)) return 0;
  return Resolve(fields.Value(key), fields.Where() + "." + std::string(key));
}

AssetLoader::AssetLoader() {
  // Capturing this lets the Map reader see components that are registered after construction.
  RegisterAsset(std::string(Map::kTypeName), [this](const FieldReader& f) { return ReadMap(f); });
  RegisterComponent(std::string(Transform2DPrototype::kName), ReadTransform);
  RegisterComponent(std::string(PhysicsBody2DPrototype::kName), ReadBody);
  RegisterComponent(std::string(PhysicsCollider2DPrototype::kName), ReadCollider);
}

// Registering a name again replaces its reader, the engine's own included.
void AssetLoader::RegisterAsset(std::string type, AssetParser parser) { assets_[std::move(type)] = std::move(parser); }

void AssetLoader::RegisterComponent(std::string type, ComponentParser parser) {
  components_[std::move(type)] = std::move(parser);
}

// Goes over the entities twice. The first pass gives every named entity its id, so that in the
// second a component can refer to an entity further down the list.
std::shared_ptr<AssetBase> AssetLoader::ReadMap(const FieldReader& fields) const {
  auto map = std::make_shared<Map>();
  const std::vector<FieldReader> entities = fields.ObjectList("Entities");
  std::map<std::string, MapEntityId, std::less<>> ids;
  for (size_t i = 0; i < entities.size(); ++i) {
    const std::string name = entities[i].String("Name");
    // The id is the position plus one. Unnamed entities are left out of the table but still use up
    // a number: with the names "A", "" and "B", B gets id 3.
    if (!name.empty() && !ids.emplace(name, static_cast<MapEntityId>(i + 1)).second) {
      entities[i].Fail("Name", "another entity is also named '" + name + "'");
    }
  }
  const MapEntityNames names(std::move(ids));
  for (const FieldReader& entity : entities) {
    EntityPrototype& proto = map->Entities.emplace_back();
    proto.Name = entity.String("Name");
    std::set<std::string, std::less<>> seen;
    for (const FieldReader& component : entity.ObjectList("Components")) {
      const std::string type = component.String("type");
      const auto parser = components_.find(type);
      // Fail has to throw: the code below goes on to use the iterator.
      if (parser == components_.end()) component.Fail("type", "unknown component '" + type + "'");
      if (!seen.insert(type).second) component.Fail("type", "entity has two " + type + " components");
      proto.Components.push_back(parser->second(component, names));
      // Must follow the component's reader, because the keys read by then are the ones that count
      // as known.
      component.RejectUnknownKeys();
    }
    entity.RejectUnknownKeys();
  }
  for (const FieldReader& collider : fields.ObjectList("StaticColliders")) {
    StaticColliderDesc& desc = map->StaticColliders.emplace_back();
    desc.Name = collider.String("Name");
    desc.Tag = collider.String("Tag");
    desc.Layer = collider.String("Layer");
    desc.Position = collider.Vector2("Position");
    desc.Shape = ReadShape(collider);
    desc.Restitution = collider.FixedRaw("Restitution", Fixed::Zero);
    collider.RejectUnknownKeys();
  }
  return map;
}

// Appends to out as it goes, so after an exception out can hold part of the assets; Load then
// drops the whole list.
void AssetLoader::ReadFile(const Source& source, std::vector<std::shared_ptr<AssetBase>>& out) const {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(source.Text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {  // syntax errors, and numbers out of any range
    // Rethrown as the loader's own error type so that the text starts with the name of the source.
    throw AssetFormatError(source.Name + ": not valid JSON: " + e.what());
  }
  const FieldReader root(document, source.Name);
  const int32_t format = root.Int32("format");
  // Checked before the asset list is read, so a file of another version is reported as that and
  // not by some field that differs.
  if (format != kFormatVersion) root.Fail("format", "unsupported version " + std::to_string(format));
  const std::vector<FieldReader> entries = root.ObjectList("assets");
  root.RejectUnknownKeys();
  for (const FieldReader& entry : entries) {
    const std::string type = entry.String("type");
    const auto parser = assets_.find(type);
    if (parser == assets_.end()) entry.Fail("type", "unknown asset type '" + type + "'");
    const int64_t guid = entry.Int64("guid");
    const std::string path = entry.String("path");
    if (guid == 0) entry.Fail("guid", "0 is the null reference");
    std::shared_ptr<AssetBase> asset = parser->second(entry);
    entry.RejectUnknownKeys();
    // The two bases are unrelated classes, so only a run-time cast can tell whether the asset has
    // both. A reader that returned null ends up in the same error.
    auto* loadable = dynamic_cast<LoadableAsset*>(asset.get());
    if (loadable == nullptr) throw AssetFormatError(entry.Where() + ": the " + type + " reader made no loadable asset");
    asset->Guid = guid;
    loadable->Path = path;
    // Runs after the GUID and path are set, so Loaded can use them, and before the asset is
    // staged, so a rejected one never gets that far.
    if (std::string problem = loadable->Loaded(); !problem.empty()) {
      throw AssetFormatError(entry.Where() + " (" + type + " '" + path + "'): " + problem);
    }
    out.push_back(std::move(asset));
  }
}

AssetLoadResult AssetLoader::Load(const std::vector<Source>& sources, AssetCatalog& catalog) const {
  std::vector<std::shared_ptr<AssetBase>> staged;
  try {
    for (const Source& source : sources) ReadFile(source, staged);
  } catch (const AssetFormatError& e) {
    return {e.what(), 0};
  } catch (const nlohmann::json::exception& e) {
    // JSON errors raised outside the parse call, for instance by a registered reader, end the load
    // in the same way.
    return {std::string("asset data: ") + e.what(), 0};
  }
  // Everything goes into a copy first, so that a failure leaves the catalog whole.
  AssetCatalog next = catalog;
  // The copy shares the stored assets instead of duplicating them, so pointers to them stay valid
  // when it replaces the catalog.
  for (const auto& asset : staged) {
    const auto& loadable = dynamic_cast<const LoadableAsset&>(*asset);
    const std::string what = std::string(loadable.TypeName()) + " '" + loadable.Path + "'";
    // The copy already holds the earlier assets of this load, so two new assets with one GUID
    // clash just as a new and a stored one do.
    if (const AssetBase* other = next.Assets.Find(asset->Guid)) {
      const auto* known = dynamic_cast<const LoadableAsset*>(other);
      return {what + ": guid " + std::to_string(asset->Guid) + " is already used" +
                  (known ? " by " + std::string(known->TypeName()) + " '" + known->Path + "'" : std::string()),
              0};
    }
    // An empty path is not indexed, so several assets may go without one.
    if (!loadable.Path.empty() && !next.Paths.emplace(loadable.Path, asset->Guid).second) {
      return {what + ": path is already used by another asset", 0};
    }
    next.Assets.Add(asset);
  }
  // A separate loop, run once all assets are in: an asset may link to one that comes later or sits
  // in another file of the same load.
  for (const auto& asset : staged) {
    const auto& loadable = dynamic_cast<const LoadableAsset&>(*asset);
    if (std::string problem = loadable.Link(next.Assets); !problem.empty()) {
      return {std::string(loadable.TypeName()) + " '" + loadable.Path + "': " + problem, 0};
    }
  }
  // The only write to the caller's catalog; each failure above returns before it.
  catalog = std::move(next);
  return {{}, static_cast<int>(staged.size())};
}

AssetLoadResult AssetLoader::LoadText(std::string_view text, std::string_view source, AssetCatalog& catalog) const {
  return Load({{std::string(source), std::string(text)}}, catalog);
}

namespace {

bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  // An empty file counts as read, since only a stream that went bad is a failure here. It is
  // refused later as invalid JSON.
  return !in.bad();
}

}  // namespace

AssetLoadResult AssetLoader::LoadFile(const std::filesystem::path& file, AssetCatalog& catalog) const {
  Source source{file.string(), {}};
  if (!ReadWholeFile(file, source.Text)) return {source.Name + ": cannot be read", 0};
  return Load({source}, catalog);
}

AssetLoadResult AssetLoader::LoadDirectory(const std::filesystem::path& folder, AssetCatalog& catalog) const {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // Subfolders are not entered. An error while opening or advancing ends the loop with ec set,
  // which is why ec is tested again after it.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) return {folder.string() + ": cannot be listed: " + ec.message(), 0};
  if (files.empty()) return {folder.string() + ": holds no asset files", 0};
  // Directory order is unspecified. Sorting makes the order of loading, and so which of several
  // errors is reported, the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<Source> sources;
  for (const auto& file : files) {
    Source& source = sources.emplace_back(Source{file.string(), {}});
    // One unreadable file ends the load before anything is parsed.
    if (!ReadWholeFile(file, source.Text)) return {source.Name + ": cannot be read", 0};
  }
  return Load(sources, catalog);
}

}  // namespace sim
