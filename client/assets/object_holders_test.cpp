// The object-spawning holders and the texture holder on a folder of their own bundles:
// templates per label (one of them carrying a control, which a downloaded template may
// not), and textures addressed label + group + ".jpg".

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "client/assets/asset_components.h"
#include "client/assets/object_holders.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/button.h"
#include "platform/log/log.h"
#include "tests/test_bundles/test_bundles.h"

namespace {

using namespace Senvara::Asset;
using Senvara::Projects::LumoraVessaAssetHolderManager;
using engine::assets::AssetSystem;
using Json = nlohmann::ordered_json;

// Two corner flags of a colour; `extra` is put beside them.
std::string Flags(const std::string& colour, const Json& extra = nullptr) {
  const auto flag = [&](const char* name) {
    Json sprite = Json::object({{"type", "SpriteRenderer"}, {"sprite", "flag"}, {"color", colour}});
    return Json::object({{"name", name}, {"components", Json::array({sprite})}});
  };
  Json flags = Json::object({{"name", "Flags"}, {"children", Json::array({flag("FlagLeft"), flag("FlagRight")})}});
  if (!extra.is_null()) flags["children"].push_back(extra);
  return flags.dump();
}

class ObjectHolders : public ::testing::Test {
 protected:
  void SetUp() override {
    dflog::SetConsoleEnabled(false);
    RegisterAssetComponents();  // the world sprite of the templates' layouts
    const Json button = Json::object(
        {{"name", "Pay"}, {"components", Json::array({Json::object({{"type", "Image"}}), Json::object({{"type", "Button"}})})}});
    engine::assets::WriteZip(bundles.path / "stadium.zip", {{"FlagsDefault.json", Flags("#F2B705")},
                                                            {"FlagsNight.json", Flags("#8F7BFF")},
                                                            {"FlagsEvil.json", Flags("#FF0000", button)},
                                                            {"FlagsBroken.json", "{\"name\": "},
                                                            {"Defaultpitch.jpg", "grass"},
                                                            {"pitchNight.jpg", "night grass"}});
    Json assets = Json::array();
    for (const char* t : {"FlagsDefault", "FlagsNight", "FlagsEvil", "FlagsBroken"})
      assets.push_back(Json::object({{"address", t}, {"type", "Template"}, {"labels", Json::array()}, {"bundle", "stadium"},
                                     {"entry", std::string(t) + ".json"}}));
    for (const char* t : {"Defaultpitch.jpg", "pitchNight.jpg"})
      assets.push_back(
          Json::object({{"address", t}, {"type", "Texture"}, {"labels", Json::array()}, {"bundle", "stadium"}, {"entry", t}}));
    const auto file = bundles.path / "stadium.zip";
    const Json bundle = Json::object({{"id", "stadium"}, {"file", "stadium.zip"}, {"bytes", std::filesystem::file_size(file)},
                                      {"sha256", engine::assets::FileSha256(file)}, {"dependencies", Json::array()}});
    const Json catalog = Json::object({{"format", 1}, {"bundles", Json::array({bundle})}, {"assets", assets}});
    std::ofstream(bundles.path / "catalog.json") << catalog.dump(1);
    AssetSystem::Install(std::make_unique<AssetSystem>(AssetSystem::Options{"", bundles.path, cache.path, nullptr}));
    LumoraVessaAssetHolderManager::CurrentAssetLabel = "Default";
    root = loop.runtime.CreateObject("root");
    root->AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  }
  void TearDown() override {
    loop.runtime.DestroyImmediate(root);
    AssetSystem::Install(nullptr);
    dflog::SetConsoleEnabled(true);
  }
  engine::GameObject* Node(const std::string& name) {
    engine::GameObject* o = loop.runtime.CreateObject(name);
    o->SetParent(root);
    return o;
  }
  // A holder component woken with its holders in place, as a layout builds it.
  template <class C, class H>
  C* Holding(const std::vector<std::pair<std::string, H>>& holders, const std::string& zone = "") {
    engine::GameObject* o = Node("holder");
    o->SetActive(false);
    C* c = o->AddComponent<C>();
    for (const auto& [group, h] : holders) c->serialzeHolders.push_back({group, h, zone});
    o->SetActive(true);
    return c;
  }
  // The instances under a node that are still there (not on their way out).
  static std::vector<engine::GameObject*> Live(const engine::GameObject& node) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* c : node.Children())
      if (!c->IsDestroyed() && c->ActiveSelf()) out.push_back(c);
    return out;
  }
  static std::string FlagColour(const engine::GameObject& instance) {
    const auto* r = instance.GetComponentInChildren<engine::fx::SpriteRenderer>();
    if (!r) return "none";
    return std::to_string(static_cast<int>(r->color.r * 255 + 0.5f)) + "," + std::to_string(static_cast<int>(r->color.b * 255 + 0.5f));
  }
  void Settle() { loop.Frames(20, 0.02); }

  engine::TempFolder bundles{"object_bundles"}, cache{"object_cache"};
  engine::FakeLoop loop;
  engine::GameObject* root = nullptr;
};

// A node of the controller carries the template of the label last loaded, never two,
// and a label without its template falls back to the default zone's.
TEST_F(ObjectHolders, TheControllerSpawnsTheLabelsTemplateUnderItsNodeAndReplacesItOnTheNextLoad) {
  engine::GameObject* corner = Node("Corner");
  auto* c = Holding<GameObjectAssetHolderController, NodeRef>({{"Flags", NodeRef(corner)}});
  ASSERT_EQ(AssetHolderManager::instance->Controllers().size(), 1u);
  EXPECT_EQ(AssetHolderManager::instance->Controllers()[0]->Identity(), "general_gameobject");
  struct Step {
    const char* label;
    std::string colour;  // red,blue of the flags shown
  } steps[] = {{"Default", "242,5"}, {"Night", "143,255"}, {"Savanna", "242,5"}, {"Night", "143,255"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    AssetHolderManager::LoadAllAssets(s.label);
    Settle();
    const auto live = Live(*corner);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->Name(), "Flags");
    EXPECT_EQ(FlagColour(*live[0]), s.colour);
    EXPECT_EQ(c->dictSpawned.at(corner).Get(), live[0]);
    EXPECT_EQ(live[0]->GetComponentsInChildren<engine::fx::SpriteRenderer>().size(), 2u);
  }
}

// A template that is not world sprites only (a control in it, or no layout at all)
// spawns nothing; the node keeps what it had.
TEST_F(ObjectHolders, ATemplateWithAControlOrBrokenTextSpawnsNothing) {
  for (const char* label : {"Evil", "Broken"}) {
    SCOPED_TRACE(label);
    engine::GameObject* corner = Node("Corner");
    Holding<GameObjectAssetHolderController, NodeRef>({{"Flags", NodeRef(corner)}});
    AssetHolderManager::LoadAllAssets("Night");
    Settle();
    ASSERT_EQ(Live(*corner).size(), 1u);
    AssetHolderManager::LoadAllAssets(label);
    Settle();
    EXPECT_TRUE(Live(*corner).empty()) << "the node's template was taken away and nothing put in its place";
    EXPECT_EQ(loop.runtime.FindFirstObjectOfType<engine::ui::Button>(), nullptr) << "the template's control was never built";
    EXPECT_TRUE(engine::fx::SpriteRenderer::Shown().empty());
  }
}

// The item holder spawns at the scene's start, one instance per group; a refresh to
// the label it shows leaves exactly one, and its destruction takes its instances.
TEST_F(ObjectHolders, TheItemHolderKeepsOneInstancePerGroupThroughRefreshesAndTakesThemWithIt) {
  engine::GameObject* left = Node("Left");
  engine::GameObject* right = Node("Right");
  auto* h = Holding<GameobjectAssetHolder, NodeRef>({{"Flags", NodeRef(left)}});
  Settle();
  ASSERT_EQ(Live(*left).size(), 1u);
  EXPECT_EQ(FlagColour(*Live(*left)[0]), "242,5");
  for (const char* label : {"Default", "Night"}) {
    SCOPED_TRACE(label);
    LumoraVessaAssetHolderManager::CurrentAssetLabel = label;
    h->RefreshToCurrentLable();
    Settle();
    ASSERT_EQ(Live(*left).size(), 1u);
    EXPECT_EQ(FlagColour(*Live(*left)[0]), label == std::string("Night") ? "143,255" : "242,5");
  }
  // Reversed, the address is label + group: "NightFlags" does not exist, so the default zone's.
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "Night";
  engine::GameObject* o = Node("reversed");
  o->SetActive(false);
  auto* reversed = o->AddComponent<GameobjectAssetHolder>();
  reversed->reverse = true;
  reversed->serialzeHolders.push_back({"Flags", NodeRef(right), ""});
  o->SetActive(true);
  Settle();
  EXPECT_TRUE(Live(*right).empty()) << "no template at NightFlags nor DefaultFlags";

  loop.runtime.Destroy(&h->Owner());
  Settle();
  EXPECT_TRUE(Live(*left).empty());
}

// The texture of a world sprite: l+g+".jpg", reversed g+l+".jpg".
TEST_F(ObjectHolders, TheMaterialHolderGivesAWorldSpriteItsTexture) {
  struct Case {
    const char* label;
    bool reverse;
    const char* file;  // the end of the sprite's file; empty: none loaded
  } cases[] = {{"Default", false, "Defaultpitch.jpg"}, {"Night", true, "pitchNight.jpg"}, {"Night", false, "Defaultpitch.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.reverse ? " reversed" : ""));
    LumoraVessaAssetHolderManager::CurrentAssetLabel = c.label;
    auto* grass = Node("Grass")->AddComponent<engine::fx::SpriteRenderer>();
    engine::GameObject* o = Node("material");
    o->SetActive(false);
    auto* m = o->AddComponent<MaterialAssetHolder>();
    m->reverse = c.reverse;
    m->serialzeHolders.push_back({"pitch", SpriteRendererRef(grass), ""});
    o->SetActive(true);
    Settle();
    EXPECT_TRUE(grass->sprite.ends_with(c.file)) << grass->sprite;
  }
}

}  // namespace
