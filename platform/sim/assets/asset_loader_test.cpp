/*
 * Runs the loader on small JSON texts and looks at the resulting catalog or error text. The
 * fixture registers an asset type and a component type of its own beside the engine's, which also
 * exercises registration. Good input is checked through lookups by GUID, path and type. Bad input
 * comes in tables of text and expected error, and after each load the tests make sure that nothing
 * of it was stored.
 */
#include "platform/sim/assets/asset_loader.h"

#include <gtest/gtest.h>


namespace sim {
namespace {

// Gives each stage of a load something to refuse: a negative Value fails in Loaded, and a Next
// that is not the GUID of a Note fails in Link. A Next of 0 means no link.
struct Note : AssetBase, LoadableAsset {
  std::string_view TypeName() const override { return "Note"; }
  std::string Loaded() override { return Value < 0 ? "Value must not be negative" : std::string(); }
  std::string Link(const AssetDatabase& db) const override {
    return Next == 0 || db.Find<Note>(Next) ? std::string() : "Next " + std::to_string(Next) + " is no Note";
  }
  int64_t Value = 0;
  int64_t Next = 0;
};

// Holds one resolved entity reference, so a test can see which map id a name turned into.
struct Tag : ComponentPrototype {
  std::string_view ComponentName() const override { return "Tag"; }
  MapEntityId Other = 0;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty catalog.
class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() {
    loader.RegisterAsset("Note", [](const FieldReader& f) {
      auto n = std::make_shared<Note>();
      n->Value = f.Int64("Value");
      // Optional, unlike Value, which has to be present.
      n->Next = f.Has("Next") ? f.Int64("Next") : 0;
      return n;
    });
    loader.RegisterComponent("Tag", [](const FieldReader& f, const MapEntityNames& names) {
      auto t = std::make_unique<Tag>();
      t->Other = names.Resolve(f, "Other");
      return t;
    });
  }
  // Wraps a comma-separated list of assets in a complete document of format 1.
  static std::string File(const std::string& assets) { return R"({"format": 1, "assets": [)" + assets + "]}"; }

  AssetLoader loader;
  AssetCatalog db;
  // Counts paths, so an asset without a path would not show up here; the assets in these tests all
  // have one.
  size_t Count() const { return db.Paths.size(); }
};

TEST_F(AssetLoaderTest, FindsAssetsByGuidAndByPathAndType) {
  const auto result = loader.LoadText(File(R"(
    // comments are allowed
    {"type": "Note", "guid": 7, "path": "notes/a", "Value": 65536},
    {"type": "Note", "guid": 9, "path": "notes/b", "Value": 1, "Next": 7})"), "notes.json", db);
  ASSERT_TRUE(result.Ok()) << result.Error;
  EXPECT_EQ(result.Added, 2);
  ASSERT_NE(db.Assets.Find<Note>(7), nullptr);
  EXPECT_EQ(db.Assets.Find<Note>(7)->Value, 65536);
  // Equal pointers show that both lookups reach the same stored object.
  EXPECT_EQ(db.FindByPath<Note>("notes/b"), db.Assets.Find<Note>(9));
  // The GUID exists but belongs to a Note, so asking for a Map gives null.
  EXPECT_EQ(db.Assets.Find<Map>(7), nullptr);
  // By another class the asset also is: the same object, whatever the lookup's short cut.
  const sim::LoadableAsset* loadable = db.Assets.Find<sim::LoadableAsset>(9);
  // LoadableAsset does not derive from AssetBase, so this lookup skips the type comparison and
  // relies on the dynamic cast across to the other base.
  ASSERT_NE(loadable, nullptr);
  EXPECT_EQ(loadable->Path, "notes/b");
  EXPECT_EQ(db.Assets.Find(0), nullptr);
  EXPECT_EQ(db.FindByPath("notes/none"), nullptr);
}

// Stores one good asset first, so that the cases have a GUID and a path to clash with and the test
// can see that the catalog is left unchanged.
TEST_F(AssetLoaderTest, BadDataIsRejectedWithItsPlaceAndLeavesTheDatabaseAlone) {
  ASSERT_TRUE(loader.LoadText(File(R"({"type": "Note", "guid": 7, "path": "notes/a", "Value": 0})"), "a.json", db).Ok());
  // The cases follow the stages of a load: parsing, format, type and fields, then Loaded, clashes
  // and links. 4e45554 is well-formed JSON, but too large for a double, so the parser throws for
  // it as well.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"{", "bad.json: not valid JSON"},
      {"4e45554", "bad.json: not valid JSON"},
      {R"({"format": 2, "assets": []})", "bad.json.format: unsupported version 2"},
      {File(R"({"type": "Song", "guid": 8, "path": "x"})"), "bad.json.assets[0].type: unknown asset type 'Song'"},
      {File(R"({"type": "Note", "guid": 8, "path": "x", "Value": 1.5})"),
       "bad.json.assets[0].Value: expected a raw integer, not a decimal number"},
      {File(R"({"type": "Note", "guid": 8, "path": "x"})"), "bad.json.assets[0].Value: missing"},
      {File(R"({"type": "Note", "guid": 8, "path": "x", "Value": 1, "Valeu": 2})"),
       "bad.json.assets[0].Valeu: unknown field"},
      {File(R"({"type": "Note", "guid": 8, "path": "x", "Value": -1})"), "Value must not be negative"},
      {File(R"({"type": "Note", "guid": 8, "path": "x", "Value": 1},
               {"type": "Note", "guid": 7, "path": "y", "Value": 1})"), "guid 7 is already used"},
      {File(R"({"type": "Note", "guid": 8, "path": "notes/a", "Value": 1})"), "path is already used"},
      {File(R"({"type": "Note", "guid": 8, "path": "x", "Value": 1, "Next": 99})"), "Next 99 is no Note"},
      {File(R"({"type": "Note", "guid": 0, "path": "x", "Value": 1})"), "guid: 0 is the null reference"},
  };
  for (const auto& c : cases) {
    const auto result = loader.LoadText(c.text, "bad.json", db);
    EXPECT_NE(result.Error.find(c.error), std::string::npos) << "got: " << result.Error << "\nwant: " << c.error;
    // The count stays at the one asset stored at the start. In the case with two Notes, 8 is fine
    // and only 7 clashes, yet 8 must not be kept either.
    EXPECT_EQ(Count(), 1u) << c.text;
    EXPECT_EQ(db.Assets.Find(8), nullptr);
  }
}

// A refers to B, which comes later in the list, so names have to be collected before components
// are read.
TEST_F(AssetLoaderTest, MapsResolveEntityNamesToMapIdsAndReadStaticColliders) {
  const auto result = loader.LoadText(File(R"({"type": "Map", "guid": 1, "path": "m",
    "Entities": [
      {"Name": "A", "Components": [{"type": "Tag", "Other": "B"},
                                   {"type": "PhysicsCollider2D", "Shape": {"Box": {"HalfExtents": [1, 2]}}, "Layer": "L"}]},
      {"Name": "B", "Components": [{"type": "Tag", "Other": 0}, {"type": "Transform2D", "Position": [3, 4]}]}],
    "StaticColliders": [{"Name": "W", "Tag": "Wall", "Layer": "Boarder", "Position": [5, 6],
                         "Shape": {"Circle": {"Radius": 7}}, "Restitution": 8}]})"), "map.json", db);
  ASSERT_TRUE(result.Ok()) << result.Error;
  const Map* map = db.Assets.Find<Map>(1);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Entities.size(), 2u);
  // B is the second entity, so its name resolves to id 2.
  EXPECT_EQ(map->Entities[0].Find<Tag>()->Other, 2);
  // A number is taken as the id itself, and 0 stays 0.
  EXPECT_EQ(map->Entities[1].Find<Tag>()->Other, 0);
  // Numbers in the file are raw fixed-point values: [1, 2] becomes the raw pair 1, 2 and is not
  // scaled.
  EXPECT_EQ(map->Entities[0].Find<PhysicsCollider2DPrototype>()->Shape.HalfExtents, FixedVector2::FromRaw(1, 2));
  EXPECT_EQ(map->Entities[1].Find<Transform2DPrototype>()->Position, FixedVector2::FromRaw(3, 4));
  ASSERT_EQ(map->StaticColliders.size(), 1u);
  EXPECT_EQ(map->StaticColliders[0].Tag, "Wall");
  EXPECT_EQ(map->StaticColliders[0].Shape.Radius.Raw, 7);
}

// Each text must carry the path down to the faulty field, with indexes counted from 0.
TEST_F(AssetLoaderTest, MapErrorsNameTheEntityAndComponent) {
  // The entities with the same name have no Components, as the name check comes before those are
  // read. In the case with two Tags the first is accepted without Other, which resolves to 0, and
  // the second is refused.
  const struct {
    const char* entities;
    const char* error;
  } cases[] = {
      {R"([{"Name": "A", "Components": [{"type": "Tag", "Other": "Nobody"}]}])",
       "Entities[0].Components[0].Other: no entity of the map is named \"Nobody\""},
      {R"([{"Name": "A", "Components": [{"type": "Fan"}]}])", "Entities[0].Components[0].type: unknown component 'Fan'"},
      {R"([{"Name": "A"}, {"Name": "A"}])", "Entities[1].Name: another entity is also named 'A'"},
      {R"([{"Name": "A", "Components": [{"type": "Tag"}, {"type": "Tag"}]}])", "entity has two Tag components"},
      {R"([{"Name": "A", "Components": [{"type": "PhysicsCollider2D", "Layer": "L", "Shape": {"Circle": {"Radius": 0}}}]}])",
       "Shape.Circle.Radius: must be positive"},
      {R"([{"Name": "A", "Components": [{"type": "PhysicsBody2D", "Mass": 0}]}])", "Components[0].Mass: must be positive"},
  };
  for (const auto& c : cases) {
    const auto result =
        loader.LoadText(File(std::string(R"({"type": "Map", "guid": 1, "path": "m", "Entities": )") + c.entities + "}"),
                        "map.json", db);
    EXPECT_NE(result.Error.find(c.error), std::string::npos) << "got: " << result.Error << "\nwant: " << c.error;
  }
  // Checked once at the end, since one map stored by any of the cases would make the count differ
  // from 0.
  EXPECT_EQ(Count(), 0u);
}

}  // namespace
}  // namespace sim
