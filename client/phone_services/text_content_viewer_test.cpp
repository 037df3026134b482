/*
 * Tests the splitting of a source, the blocks made from it and their rebuilding in another
 * language. AddViewer sets up a container, a viewer and one hidden template per tag; Items reads
 * the container's children back as strings, so one comparison covers name, text and visibility.
 * The localised tests also need a language manager and a frame in which Start builds the page.
 */
#include "client/phone_services/text_content_viewer.h"

#include "client/phone_services/language_test_support.h"
#include "client/phone_services/text_content_item.h"

namespace {

class TextContentViewerTest : public LanguageTest {
 protected:
  template <class Viewer = TextContentViewer>
  Viewer* AddViewer(std::vector<std::string> groups) {
    engine::Runtime::BuildScope scope(loop_.runtime);
    // Templates are created apart from the container, so Items lists nothing but the copies.
    container_ = loop_.runtime.CreateObject("Container");
    auto* viewer = loop_.runtime.CreateObject("Viewer")->template AddComponent<Viewer>();
    viewer->_container = container_;
    for (const auto& group : groups) {
      engine::GameObject* holder = loop_.runtime.CreateObject("Template " + group);
      holder->AddComponent<LabelTextItem>();
      // The template itself stays hidden; showing the copy is left to UpdateText, which
      // CreateContent calls with true.
      holder->SetActive(false);
      viewer->holders.push_back({group, holder});
    }
    return viewer;
  }
  // (name, text, shown) of each item created under the container.
  std::vector<std::string> Items() const {
    std::vector<std::string> out;
    for (engine::GameObject* child : container_->Children()) {
      auto* item = child->GetComponent<LabelTextItem>();
      out.push_back(child->Name() + "|" + item->GetText() + (child->ActiveSelf() ? "|shown" : "|hidden"));
    }
    return out;
  }
  engine::GameObject* container_ = nullptr;
};

TEST_F(TextContentViewerTest, EachTagStartsABlockThatFillsACopyOfItsHoldersTemplate) {
  TextContentViewer* viewer = AddViewer({"INTRO", "RULES"});
  viewer->CreateContent("INTRO: Welcome all RULES: Play fair");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Template INTRO(Clone)|Welcome all|shown",
                                               "Template RULES(Clone)|Play fair|shown"}));
}

TEST_F(TextContentViewerTest, SplitsAtEveryTagAndDropsTheTextBeforeTheFirst) {
  TextContentViewer* viewer = AddViewer({});
  using Blocks = std::vector<std::pair<std::string, std::string>>;
  // "Preface" stands before the first tag and is dropped, and the text of RULES ends where "NOTE:"
  // begins.
  EXPECT_EQ(viewer->Blocks("Preface RULES: Play fair NOTE: no hands"),
            (Blocks{{"RULES", "Play fair"}, {"NOTE", "no hands"}}));
  EXPECT_EQ(viewer->Blocks("INTRO:"), (Blocks{{"INTRO", ""}}));
  // The pattern needs two capitals before the colon, so "A:" doesn't match and the source yields
  // no blocks.
  EXPECT_EQ(viewer->Blocks("A: one capital is not a tag"), Blocks{});
  EXPECT_EQ(viewer->Blocks("no tags at all"), Blocks{});
  EXPECT_EQ(viewer->Blocks(""), Blocks{});
}

TEST_F(TextContentViewerTest, BlocksWithoutAHolderAreSkipped) {
  TextContentViewer* viewer = AddViewer({"RULES"});
  // INTRO and GOALS have no template here. Skipping INTRO must not keep the loop from reaching
  // RULES.
  viewer->CreateContent("INTRO: Welcome RULES: Play fair GOALS: Three wins");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Template RULES(Clone)|Play fair|shown"}));
}

TEST_F(TextContentViewerTest, TheLocalisedViewerBuildsFromTheTextOfItsKey) {
  // The manager has to exist before the frame below, because Start looks it up once to add its
  // listener.
  AddManager();
  auto* viewer = AddViewer<LocalizationContentViewer>({"INTRO", "RULES"});
  viewer->localizationKey = "Rules";
  // Start runs in this frame and not inside AddViewer, so the key set above is there for the first
  // build.
  loop_.Frame();
  EXPECT_EQ(Items().size(), 2u);
}

TEST_F(TextContentViewerTest, TheLocalisedViewerIsBuiltAgainInALanguageChosenLater) {
  AddManager();
  auto* viewer = AddViewer<LocalizationContentViewer>({"INTRO", "RULES"});
  viewer->localizationKey = "Rules";
  loop_.Frame();
  LumoraLanguageManager::ChangeLanguage(1);
  loop_.Frame();
  // A rebuild that didn't clear the container first would leave four items here, two for each
  // language.
  EXPECT_EQ(Items(), (std::vector<std::string>{"Template INTRO(Clone)|Karibu wote|shown",
                                              "Template RULES(Clone)|Cheza kwa haki|shown"}))
      << "only the new language's blocks are left";
}

}  // namespace
