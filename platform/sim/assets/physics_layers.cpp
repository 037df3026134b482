/*
 * Reads the layer table, layer masks and entity store settings through FieldReader, whose
 * exceptions carry the errors. ReadPhysicsLayers has to run first, because ReadLayerMask resolves
 * names against the table it returns. In that table a layer is a bit position, so a set of layers
 * fits in one 32-bit mask.
 */
#include "platform/sim/assets/physics_layers.h"

#include "platform/sim/assets/field_reader.h"

namespace sim {

int32_t PhysicsLayerSettings::Find(std::string_view name) const {
  for (int32_t i = 0; i < kPhysicsLayerCount; ++i) {
    // Unnamed layers hold an empty string, so without the empty check a search for "" would return
    // the first unnamed layer instead of -1.
    if (!name.empty() && Names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

namespace {

// Turns a failed lookup into an error on the given key, so the result can be used as an index or
// shift count without another check.
int32_t LayerByName(const PhysicsLayerSettings& layers, const FieldReader& fields, std::string_view key,
                    const std::string& name) {
  const int32_t layer = layers.Find(name);
  if (layer < 0) fields.Fail(key, "unknown layer '" + name + "'");
  return layer;
}

}  // namespace

PhysicsLayerSettings ReadPhysicsLayers(const FieldReader& physics) {
  PhysicsLayerSettings layers;
  for (const FieldReader& entry : physics.ObjectList("Layers")) {
    const std::string name = entry.String("Name");
    const int32_t index = entry.Int32("Index");
    entry.RejectUnknownKeys();
    // The range check must come before the index is used on Names below.
    if (index < 0 || index >= kPhysicsLayerCount) entry.Fail("Index", "layer " + std::to_string(index) + " is outside 0..31");
    if (name.empty()) entry.Fail("Name", "empty layer name");
    // Names and indices must both be unique: a repeated name would make Find ambiguous, and a
    // repeated index would overwrite an earlier name.
    if (layers.Find(name) >= 0) entry.Fail("Name", "layer '" + name + "' is named twice");
    if (!layers.Names[static_cast<size_t>(index)].empty()) {
      entry.Fail("Index", "layer " + std::to_string(index) + " is named twice");
    }
    layers.Names[static_cast<size_t>(index)] = name;
  }
  // "CollidingLayers" is required, though its list may be empty. It is read after the names are
  // stored, since each pair is resolved through them.
  const auto& pairs = physics.Value("CollidingLayers");
  if (!pairs.is_array()) physics.Fail("CollidingLayers", "expected a list of [layer, layer]");
  for (const auto& pair : pairs) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      physics.Fail("CollidingLayers", "expected [\"layer\", \"layer\"], got " + pair.dump());
    }
    const int32_t a = LayerByName(layers, physics, "CollidingLayers", pair[0].get<std::string>());
    const int32_t b = LayerByName(layers, physics, "CollidingLayers", pair[1].get<std::string>());
    // Both directions are set to keep the table symmetric. For layers 1 and 3, Collides[1] gains 8
    // and Collides[3] gains 2; a layer paired with itself sets its own bit.
    layers.Collides[static_cast<size_t>(a)] |= uint32_t{1} << b;
    layers.Collides[static_cast<size_t>(b)] |= uint32_t{1} << a;
  }
  physics.RejectUnknownKeys();
  return layers;
}

// Names on layers 0 and 5 give 1 | 32 = 33. An empty list gives 0, a repeated name changes
// nothing, and a missing key fails.
uint32_t ReadLayerMask(const FieldReader& fields, std::string_view key, const PhysicsLayerSettings& layers) {
  uint32_t mask = 0;
  for (const std::string& name : fields.StringList(key)) mask |= uint32_t{1} << LayerByName(layers, fields, key, name);
  return mask;
}

int32_t ReadLayerIndex(const FieldReader& fields, std::string_view key, int32_t fallback) {
  // The fallback goes through the same range check as a value from the file.
  const int32_t layer = fields.Int32(key, fallback);
  if (layer < 0 || layer >= kPhysicsLayerCount) fields.Fail(key, "layer " + std::to_string(layer) + " is outside 0..31");
  return layer;
}

void ReadEngineSettings(const FieldReader& fields, SimulationConfigBase& config) {
  if (!fields.Has("Entities")) return;
  const FieldReader entities = fields.Object("Entities");
  config.EntityCapacity = entities.Int32("Capacity", config.EntityCapacity);
  // Read as 64 bits so that a size such as 3000000000 reaches the limit check below and gets its
  // message.
  const int64_t heap = entities.Has("HeapBytes") ? entities.Int64("HeapBytes") : config.HeapBytes;
  if (entities.Has("Components")) {
    for (const FieldReader& c : entities.ObjectList("Components")) {
      const int32_t n = c.Int32("Capacity");
      if (n < 0) c.Fail("Capacity", "must not be negative");
      // Entries are appended to whatever the config already holds, and a repeated type is not
      // merged.
      config.ComponentCapacities.emplace_back(c.String("Type"), n);
      c.RejectUnknownKeys();
    }
  }
  entities.RejectUnknownKeys();
  // Checked after the fallback is applied, so a default already in the config must be positive
  // too.
  if (config.EntityCapacity <= 0) entities.Fail("Capacity", "must be positive");
  if (heap <= 0 || heap > INT32_MAX) entities.Fail("HeapBytes", "must be positive and below 2^31");
  config.HeapBytes = static_cast<uint32_t>(heap);
}

}  // namespace sim
