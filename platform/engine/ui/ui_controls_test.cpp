// The controls as a player meets them, through the driver: presses routed by what
// is on top, disabled controls, typing into each kind of field, toggles, dropdowns,
// sliders, scroll views with clipping and layouts sized by their content.

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/link_text.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/log/log.h"

namespace engine::ui {
namespace {

// Makes the layout node of a 200 by 80 button whose caption sits in a stretched child named Label.
// update() replaces whole top-level keys, so the parsed text holds just the parts common to these
// buttons, and callers can add or erase keys such as "label" or "active" afterwards.
Json ButtonAt(const std::string& name, const std::string& label, Vec2 pos) {
  Json button = Json::parse(R"({"components": [{"type": "Image"}, {"type": "Button"}],
    "children": [{"name": "Label", "rect": "stretch", "components": [{"type": "Text"}]}]})");
  button.update({{"name", name}, {"label", label}, {"rect", {{"size", {200, 80}}, {"position", {pos.x, pos.y}}}}});
  return button;
}

// Gives a test its own runtime and a driver that acts on it as a player would. The EventSystem is
// reached through Get() and outlives a test, so it is reset both before and after: a selection or
// touch left by one test must not reach the next.
class UiControls : public testing::Test {
 protected:
  void SetUp() override { EventSystem::Get().Reset(); }
  void TearDown() override { EventSystem::Get().Reset(); }

  // Puts the given nodes under a Canvas, builds them and runs the driver's frames, so that a test
  // starts from a laid-out screen. Returns the canvas object, or null when the layout is refused,
  // which the refusal test relies on. Called again within a test, it adds another canvas and
  // leaves the earlier one in place.
  GameObject* Screen(Json children) {
    Json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}};
    GameObject* root = BuildLayout(canvas, nullptr, loop.runtime, "test");
    driver.Frames();
    return root;
  }
  template <class T>
  T& Component(std::string_view name) {
    // FindAny also reaches objects that are switched off, where Find answers null, so a test can
    // get at a hidden control's component.
    GameObject* o = driver.FindAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<T>();
  }

  // Must stay above the driver: members are initialised in the order of their declaration, and the
  // driver takes the loop's runtime and clock.
  FakeLoop loop;
  UiDriver driver{loop.runtime, *loop.clock};
};

// Two rows with a "Next" each: "Row/Next" names the one under that row, at any depth.
TEST_F(UiControls, AParentsNameBeforeASlashPicksWhichOfTwoLikeNamedControls) {
  // The two rows lie 400 apart, so neither Next covers the other. Stadium wraps its button in an
  // extra Inner object, which makes the button a grandchild: the name before the slash may be an
  // ancestor further up, not just the parent.
  Json first = {{"name", "Mode"}, {"rect", {{"size", {600, 100}}, {"position", {0, -200}}}},
                {"children", {ButtonAt("Next", ">", {200, 0})}}};
  Json second = {{"name", "Stadium"}, {"rect", {{"size", {600, 100}}, {"position", {0, 200}}}},
                 {"children", {{{"name", "Inner"}, {"rect", "stretch"}, {"children", {ButtonAt("Next", ">", {200, 0})}}}}}};
  Screen({first, second});
  // Both expected objects are found by walking down from their row and not by a path, so the
  // lookups below are compared with an independent answer.
  GameObject* modeNext = &driver.FindAny("Mode")->GetComponentInChildren<Button>()->Owner();
  GameObject* stadiumNext = &driver.FindAny("Stadium")->GetComponentInChildren<Button>()->Owner();
  ASSERT_NE(modeNext, stadiumNext);
  int mode = 0, stadium = 0;
  modeNext->GetComponent<Button>()->onClick.AddListener([&] { ++mode; });
  stadiumNext->GetComponent<Button>()->onClick.AddListener([&] { ++stadium; });
  EXPECT_EQ(driver.Find("Mode/Next"), modeNext);
  EXPECT_EQ(driver.Find("Stadium/Next"), stadiumNext);
  // Mode is pressed twice and Stadium once, so presses sent to the wrong row would give other
  // counts than 2 and 1.
  EXPECT_TRUE(driver.Press("Stadium/Next"));
  EXPECT_TRUE(driver.Press("Mode/Next"));
  EXPECT_TRUE(driver.Press("Mode/Next"));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(stadium, 1);
  EXPECT_EQ(driver.Find("Quit/Next"), nullptr) << "no object of that name above it";
  // Switching off the row hides the button under it, though the button's own switch is not
  // touched.
  driver.FindAny("Mode")->SetActive(false);
  EXPECT_EQ(driver.Find("Mode/Next"), nullptr) << "a hidden control is not found";
}

TEST_F(UiControls, PressGoesToTheTopmostShownControl) {
  // Popup comes last and is 300 square at the same position as the 200 by 80 Play, so it covers
  // Play entirely. Quit is 400 to the side, clear of it, and Ok is a child of Popup and so lies on
  // top of it.
  Screen({ButtonAt("Play", "Play", {0, 0}), ButtonAt("Quit", "Quit", {400, 0}),
          {{"name", "Popup"},
           {"rect", {{"size", {300, 300}}, {"position", {0, 0}}}},
           {"components", {{{"type", "CanvasGroup"}}}},
           {"children", {ButtonAt("Ok", "OK", {0, 100})}}}});
  int play = 0, quit = 0, ok = 0;
  Component<Button>("Play").onClick.AddListener([&] { ++play; });
  Component<Button>("Quit").onClick.AddListener([&] { ++quit; });
  Component<Button>("Ok").onClick.AddListener([&] { ++ok; });

  // Press returns whether the named control got the press. A covered control gives false and its
  // handler stays silent, which the zero count below confirms.
  EXPECT_FALSE(driver.Press("Play")) << "the pop-up's group lies over it";
  EXPECT_TRUE(driver.Press("Quit"));
  // The object is named Ok and its caption is OK: the driver also finds a control by the text it
  // shows.
  EXPECT_TRUE(driver.Press("OK"));
  EXPECT_EQ(play, 0);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(ok, 1);

  // A hidden pop-up neither shows nor takes presses.
  auto& group = Component<CanvasGroup>("Popup");
  // The two fields do different work: alpha takes the pop-up out of sight, and blocksRaycasts lets
  // presses pass to Play beneath it.
  group.alpha = 0;
  group.blocksRaycasts = false;
  EXPECT_FALSE(driver.IsShown("OK"));
  EXPECT_TRUE(driver.Press("Play"));
  EXPECT_EQ(play, 1);
}

// Headless metrics: every character is half the font size wide (20 here: 10 each).
TEST_F(UiControls, APressOnALinkInALineHandsOnItsIdAndTheRestOfTheLineNothing) {
  // Left-aligned and without wrapping, so the text is one line and x measured from the box's left
  // edge maps straight to a character.
  Json line = Json::parse(R"({"name": "Line", "rect": {"size": [400, 40], "position": [0, 0]},
    "components": [{"type": "Text", "fontSize": 20, "align": "left", "wrap": false}, {"type": "LinkText"}]})");
  Screen(Json::array({line}));
  Text& text = Component<Text>("Line");
  // Shown as "hi @ann and @bob", 16 characters or 160 wide. The first link covers characters 3 to
  // 7, x 30 to 80, and the second 12 to 15, x 120 to 160. The space after @ann is inside its link.
  text.SetText("hi <link=\"ann\">@ann </link>and <link=\"bob\">@bob</link>");
  std::vector<std::string> opened;
  Component<LinkText>("Line").onLink = [&](const std::string& id) { opened.push_back(id); };
  const Rect box = WorldRectOf(*driver.FindAny("Line"));
  // x 75 falls on the link's trailing space and still counts, and 85 is in the plain "and". 175 is
  // past the end of the text though inside the box, and -5 is left of it; both must give no link.
  const struct {
    float x;
    std::optional<std::string> link;
  } cases[] = {{5, std::nullopt}, {35, "ann"}, {75, "ann"}, {85, std::nullopt}, {135, "bob"}, {175, std::nullopt}, {-5, std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(Component<LinkText>("Line").LinkAt({box.x + c.x, box.Center().y}), c.link) << c.x;
  // The same text centred: the characters move, the links with them.
  text.alignment = TextAlign::Center;
  // Centring shifts the start to (400 - 160) / 2 = 120, so x 155 is now what 35 was before: the
  // first character of @ann.
  EXPECT_EQ(Component<LinkText>("Line").LinkAt({box.x + (400 - 160) / 2.0f + 35, box.Center().y}), "ann");
  text.alignment = TextAlign::Left;
  // A press by the driver on part of the line lands on that part.
  EXPECT_TRUE(driver.Press("@bob"));
  // The links are pressed in the reverse of their order in the line, so the recorded list shows
  // that both presses hit their own link.
  EXPECT_TRUE(driver.Press("@ann"));
  EXPECT_EQ(opened, (std::vector<std::string>{"bob", "ann"}));
}

TEST_F(UiControls, DisabledControlsTakeThePressAndDoNothing) {
  // Two ways to disable a control are covered: Play by its own switch, and Buy by a CanvasGroup on
  // its parent panel. Selectable::IsInteractable needs both to be on.
  Screen({ButtonAt("Play", "Play", {0, 0}),
          {{"name", "Panel"},
           {"rect", {{"size", {300, 100}}, {"position", {0, 200}}}},
           {"components", {{{"type", "CanvasGroup"}, {"interactable", false}}}},
           {"children", {ButtonAt("Buy", "Buy", {0, 0})}}}});
  int play = 0, buy = 0;
  Component<Button>("Play").onClick.AddListener([&] { ++play; });
  Component<Button>("Buy").onClick.AddListener([&] { ++buy; });
  Component<Button>("Play").SetInteractable(false);
  // True means here that the press reached the control, not that it acted: a disabled button still
  // takes the press, but its onClick does not run.
  EXPECT_TRUE(driver.Press("Play"));
  EXPECT_TRUE(driver.Press("Buy"));
  // Both counts can only go up, so a sum of 0 means that neither handler ran.
  EXPECT_EQ(play + buy, 0);
  // Buy's own switch is still on; the state comes out as Disabled through the group alone.
  EXPECT_EQ(Component<Button>("Buy").State(), SelectionState::Disabled);
}

// Makes the layout node of a 400 by 60 input field with two stretched labels: Text shows what is
// typed, and Placeholder reads "Enter " plus the name while the field is empty. The component
// refers to these children by name, so the names must match. A limit of 0 means no limit: a field
// made with the default takes 36 letters further down.
Json Field(const std::string& name, const std::string& contentType, Vec2 pos, int limit = 0) {
  return {{"name", name},
          {"rect", {{"size", {400, 60}}, {"position", {pos.x, pos.y}}}},
          {"components",
           {{{"type", "Image"}},
            {{"type", "InputField"}, {"contentType", contentType}, {"textComponent", "Text"},
             {"placeholder", "Placeholder"}, {"characterLimit", limit}}}},
          {"children",
           {{{"name", "Text"}, {"rect", "stretch"}, {"components", {{{"type", "Text"}}}}},
            {{"name", "Placeholder"}, {"rect", "stretch"},
             {"components", {{{"type", "Text"}, {"text", "Enter " + name}}}}}}}};
}

TEST_F(UiControls, EachFieldKindKeepsWhatItAcceptsAndShowsIt) {
  // One kind of field: its content type, the keys typed, the text the field keeps and the text on
  // screen, which differs from the kept one for masked kinds.
  struct Case {
    const char* kind;
    const char* typed;
    const char* kept;
    const char* shown;
  };
  // The password has six characters in seven bytes, as é takes two, and shows six stars: masking
  // goes by character. Filtering drops single characters and keeps the rest, so "-12-3a4" keeps
  // its leading minus but loses the later one and the letter, and "+254 7-12" loses the space and
  // the dash.
  const Case cases[] = {
      {"standard", "Ann Lee-2", "Ann Lee-2", "Ann Lee-2"},
      {"password", "s3cr\xC3\xA9t", "s3cr\xC3\xA9t", "******"},
      {"email", "a..b@@x.io!", "a.b@x.io!", "a.b@x.io!"},
      {"phone", "+254 7-12", "+254712", "+254712"},
      {"integer", "-12-3a4", "-1234", "-1234"},
      {"pin", "12ab34", "1234", "****"},
  };
  Json fields = Json::array();
  float y = 0;
  // The kind doubles as the object's name, so the field can be addressed by it. Steps of 70 for
  // fields 60 high keep them from overlapping, which could send a press to the wrong one.
  for (const auto& c : cases) fields.push_back(Field(c.kind, c.kind, {0, y += 70}));
  Screen(fields);
  for (const auto& c : cases) {
    // Checked before typing, while the field is still empty and its placeholder shows.
    EXPECT_TRUE(driver.IsShown(std::string("Enter ") + c.kind)) << "placeholder of " << c.kind;
    driver.Type(c.kind, c.typed);
    // GetText gives the kept text and Read what is on screen; for password and pin the two must
    // differ.
    EXPECT_EQ(Component<InputField>(c.kind).GetText(), c.kept) << c.kind;
    EXPECT_EQ(driver.Read(c.kind), c.shown) << c.kind;
  }
}

TEST_F(UiControls, FieldEventsAndSettingWithoutNotice) {
  // The limit of 5 applies to the first field. The second is there to be pressed, which takes the
  // focus away from the first.
  Screen({Field("name", "standard", {0, 0}, 5), Field("other", "standard", {0, 200})});
  auto& field = Component<InputField>("name");
  std::vector<std::string> changed, ended;
  field.onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  driver.Type("name", "abcdefg", UiDriver::EndEdit::KeepFocus);  // the limit keeps five
  EXPECT_EQ(field.GetText(), "abcde");
  EXPECT_TRUE(field.IsFocused());
  // KeepFocus left the edit open, so the key goes to this field.
  EventSystem::Get().KeyDown(Key::Backspace);
  EXPECT_EQ(field.GetText(), "abcd");
  driver.Press("other");  // focus moves away: the edit ends
  EXPECT_FALSE(field.IsFocused());
  // Typing seven letters gives one change with the five that were kept, and Backspace gives the
  // second. onEndEdit fires once, with the final text, when the focus leaves.
  EXPECT_EQ(changed, (std::vector<std::string>{"abcde", "abcd"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"abcd"}));

  // Setting the text silently still updates the label and hides the placeholder; just the event is
  // left out, so the list of changes stays at two.
  field.SetTextWithoutNotify("zz");
  EXPECT_EQ(changed.size(), 2u);
  EXPECT_EQ(driver.Read("name"), "zz");
  EXPECT_FALSE(driver.IsShown("Enter name"));
}

// A text longer than its field keeps its letters' size: the field shows the part where
// the caret is, the end while typing, the start after Home, all of it once it fits again.
TEST_F(UiControls, AFieldLongerThanItsBoxShowsThePartAtTheCaret) {
  Screen({Field("name", "standard", {0, 0}), Field("secret", "password", {0, 100})});
  auto& field = Component<InputField>("name");
  const Text& label = *field.textComponent;
  // At the default font size 36 a letter is 18 wide, so 22 letters take 396 of the 400 and a 23rd
  // would not fit. With the caret at the end, the first 36 - 22 = 14 letters are scrolled out and
  // the label begins at the 15th, o.
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";  // 36 letters; the box holds 22
  driver.Type("name", typed, UiDriver::EndEdit::KeepFocus);
  EXPECT_EQ(field.GetText(), typed) << "the whole text is kept";
  EXPECT_EQ(label.GetText(), "opqrstuvwxyz0123456789");
  EXPECT_EQ(field.ScrolledOut(), 14u);
  // The visible part is cut to fit at full letter size, so its preferred width must not exceed the
  // label's rect.
  EXPECT_LE(label.PreferredSize().x, WorldRectOf(label.Owner()).width);
  EventSystem::Get().KeyDown(Key::Home);
  EXPECT_EQ(label.GetText(), "abcdefghijklmnopqrstuv");
  EXPECT_EQ(field.ScrolledOut(), 0u);
  EventSystem::Get().KeyDown(Key::End);
  EXPECT_EQ(label.GetText(), "opqrstuvwxyz0123456789");
  // End put the caret after the last letter, so the backspaces delete from there: 36 - 14 = 22
  // letters, just what the box holds, and the view goes back to the start.
  for (int i = 0; i < 14; ++i) EventSystem::Get().KeyDown(Key::Backspace);
  EXPECT_EQ(label.GetText(), "abcdefghijklmnopqrstuv") << "fits again: all of it";
  EXPECT_EQ(field.ScrolledOut(), 0u);

  // A masked text scrolls the same, its letters never shown.
  auto& secret = Component<InputField>("secret");
  // Three words of eight letters and two dashes make 26 characters, four more than fit. The four
  // hidden ones include a two-byte letter, so a count of 4 and not 5 shows that ScrolledOut counts
  // characters, not bytes.
  driver.Type("secret", "p\xC3\xA4ssword-p\xC3\xA4ssword-p\xC3\xA4ssword", UiDriver::EndEdit::KeepFocus);
  EXPECT_EQ(secret.textComponent->GetText(), std::string(22, '*'));
  EXPECT_EQ(secret.ScrolledOut(), 4u);
}

// Makes the layout node of a toggle that belongs to the group on the object named Tabs, so the
// caller must supply one. Its check mark is a child label reading the name plus " on", which
// Toggle shows only while on; IsShown("A on") therefore tells the state as the player sees it.
Json ToggleAt(const std::string& name, Vec2 pos, bool on) {
  return {{"name", name},
          {"rect", {{"size", {100, 50}}, {"position", {pos.x, pos.y}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", on}, {"group", "Tabs"}, {"graphic", "Check"}}}},
          {"children", {{{"name", "Check"}, {"components", {{{"type", "Text"}, {"text", name + " on"}}}}}}}};
}

TEST_F(UiControls, ToggleGroupKeepsOneOn) {
  // A starts on, B and C off. The group leaves allowSwitchOff at false, so the toggle that is on
  // cannot be switched off by pressing it.
  Screen({{{"name", "Tabs"},
           {"components", {{{"type", "ToggleGroup"}}}},
           {"children", {ToggleAt("A", {0, 0}, true), ToggleAt("B", {200, 0}, false), ToggleAt("C", {400, 0}, false)}}}});
  std::vector<std::string> changes;
  // n is captured by value, as it changes with each turn of the loop; changes is shared by the
  // three handlers and so records the order across toggles.
  for (const char* n : {"A", "B", "C"})
    Component<Toggle>(n).onValueChanged.AddListener(
        [&changes, n](bool on) { changes.push_back(std::string(n) + (on ? "+" : "-")); });
  EXPECT_TRUE(driver.IsShown("A on"));
  driver.Press("B");
  // Toggle::Set has the group switch the others off before it sends its own event, so A reports
  // first.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
  EXPECT_FALSE(driver.IsShown("A on"));
  EXPECT_TRUE(driver.IsShown("B on"));
  // Toggle::Set returns early here: B is the only one on and the group does not allow switching
  // off. No event is sent, so the list keeps its two entries.
  driver.Press("B");  // the one that is on stays on
  EXPECT_TRUE(Component<Toggle>("B").IsOn());
  // The silent setter passes notify = false on to the group as well: B goes off without an event,
  // and the count below is still two.
  Component<Toggle>("C").SetIsOnWithoutNotify(true);
  EXPECT_FALSE(Component<Toggle>("B").IsOn());
  EXPECT_EQ(changes.size(), 2u);
}

// A card's own script: its button opens and closes its panel.
class PanelOpener : public engine::Component {
 public:
  Ref<Button> button;
  Ref<GameObject> panel;
  int presses = 0;

 protected:
  // The lambda captures this, so a copy needs a Start of its own to add a handler that counts on
  // the copy. The button reference must be set by then, or no handler is added.
  void Start() override {
    if (Button* b = button.Get())
      b->onClick.AddListener([this] {
        ++presses;
        if (GameObject* p = panel.Get()) p->SetActive(!p->ActiveSelf());
      });
  }
  // Turns the references to the copied button and panel, so that a press on the copy counts there
  // and switches its own panel; the checks on both openers below depend on it.
  void RemapReferences(const CloneMap& map) override {
    map.Remap(button);
    map.Remap(panel);
  }
};

// A card copied at run time (a row made from a template) works on its own parts:
// its button runs the copy's handler only, its toggles take turns in the copy's group,
// its slider and field show themselves in their own parts.
TEST_F(UiControls, ACopiedCardsControlsActOnTheCopy) {
  Json open = ButtonAt("Open", "Open", {-200, 100});
  // Entry 1 is the Button, after the Image. "." names the object itself, so the target graphic is
  // its own Image, and the copy must end up with the copy's Image.
  open["components"][1]["targetGraphic"] = ".";
  Json slider = {{"name", "Volume"},
                 {"rect", {{"size", {300, 40}}, {"position", {0, 0}}}},
                 {"components", {{{"type", "Image"}}, {{"type", "Slider"}, {"fillRect", "Fill"}, {"handleRect", "Handle"}}}},
                 {"children", {{{"name", "Fill"}, {"rect", "stretch"}, {"components", {{{"type", "Image"}}}}},
                               {{"name", "Handle"}, {"rect", {{"size", {20, 40}}}}, {"components", {{{"type", "Image"}}}}}}}};
  // The card holds the controls whose references have to follow a copy: button, toggle group,
  // slider and field. The order of the children matters, as Open and Panel are fetched below as
  // Child(0) and Child(1).
  Json card = {{"name", "Card"},
               {"rect", {{"size", {1000, 300}}, {"position", {0, 180}}}},
               {"children",
                {open,
                 {{"name", "Panel"}, {"rect", {{"size", {100, 40}}, {"position", {0, 100}}}},
                  {"components", {{{"type", "Text"}, {"text", "panel"}}}}},
                 {{"name", "Tabs"},
                  {"rect", {{"size", {400, 60}}, {"position", {0, -100}}}},
                  {"components", {{{"type", "ToggleGroup"}}}},
                  {"children", {ToggleAt("A", {-100, 0}, true), ToggleAt("B", {100, 0}, false)}}},
                 slider,
                 Field("Name", "standard", {300, 100})}}};
  Screen(Json::array({card}));  // a lone braced value would be the card itself on some compilers
  GameObject* original = driver.FindAny("Card");
  // The script is added by hand and its references are set before the frames run, because Start
  // adds the click handler to the button it finds at that moment.
  auto* opener = original->AddComponent<PanelOpener>();
  opener->button = original->Child(0)->GetComponent<Button>();
  opener->panel = original->Child(1);
  driver.Frames();
  // The copy is made after the original has started, so the original's button already has a
  // handler; that handler must not act for the copy.
  GameObject* copy = loop.runtime.Instantiate(*original, original->Parent());
  // The cards are 300 high, so at 180 and -180 they do not overlap and presses on either can reach
  // it.
  copy->GetComponent<RectTransform>()->geometry.anchoredPosition = {0, -180};
  driver.Frames();
  // Looks only below the given card, since both cards have parts with the same names.
  auto part = [](GameObject* root, const char* path) {
    GameObject* found = root->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  };

  auto* copiedOpener = copy->GetComponent<PanelOpener>();
  // Instantiate names the copy Card(Clone), which makes the path pick the copy's button.
  ASSERT_TRUE(driver.Press("Card(Clone)/Open"));
  EXPECT_EQ(copiedOpener->presses, 1);
  EXPECT_FALSE(part(copy, "Panel")->ActiveSelf());
  EXPECT_EQ(opener->presses, 0) << "the original's handler ran for the copy's button";
  EXPECT_TRUE(original->Child(1)->ActiveSelf());
  // The other direction: the original's button raises only the original's count.
  ASSERT_TRUE(driver.Press("Card/Open")) << driver.Screen();
  EXPECT_EQ(opener->presses, 1);
  EXPECT_EQ(copiedOpener->presses, 1);
  EXPECT_EQ(part(copy, "Open")->GetComponent<Button>()->targetGraphic.Get(), part(copy, "Open")->GetComponent<Image>());

  // A was on in both cards. Switching on the copy's B must switch off the copy's A alone, which
  // needs both the group's list and the toggles' group reference to be remapped.
  driver.Press("Card(Clone)/B");
  EXPECT_TRUE(part(copy, "Tabs/B")->GetComponent<Toggle>()->IsOn());
  EXPECT_FALSE(part(copy, "Tabs/A")->GetComponent<Toggle>()->IsOn());
  EXPECT_TRUE(part(copy, "Tabs/B/Check")->ActiveInHierarchy());
  EXPECT_TRUE(part(original, "Tabs/A")->GetComponent<Toggle>()->IsOn()) << "the copy's toggle switched off the original's";
  EXPECT_FALSE(part(original, "Tabs/B/Check")->ActiveInHierarchy());
  // Two in both groups: the copy's toggles are not added to the original's group, and Register
  // ignores a toggle that is already listed.
  EXPECT_EQ(part(copy, "Tabs")->GetComponent<ToggleGroup>()->Toggles().size(), 2u);
  EXPECT_EQ(part(original, "Tabs")->GetComponent<ToggleGroup>()->Toggles().size(), 2u);

  auto* copiedSlider = part(copy, "Volume")->GetComponent<Slider>();
  // Slider::PlaceVisuals writes to these two rects, so a reference left at the original would move
  // the wrong card's fill and handle.
  EXPECT_EQ(copiedSlider->fillRect.Get(), part(copy, "Volume/Fill")->GetComponent<RectTransform>());
  EXPECT_EQ(copiedSlider->handleRect.Get(), part(copy, "Volume/Handle")->GetComponent<RectTransform>());
  // Typing in the copy must fill its own label and hide its own placeholder; the original stays
  // empty and still shows its placeholder.
  driver.Type("Card(Clone)/Name", "copy");
  EXPECT_EQ(part(copy, "Name/Text")->GetComponent<Text>()->GetText(), "copy");
  EXPECT_EQ(part(original, "Name/Text")->GetComponent<Text>()->GetText(), "");
  EXPECT_FALSE(part(copy, "Name/Placeholder")->ActiveInHierarchy());
  EXPECT_TRUE(part(original, "Name/Placeholder")->ActiveInHierarchy());
}

TEST_F(UiControls, DropdownOpensItsListAndTakesAChoice) {
  // Elsewhere lies well away from Country, so the open list does not cover it and a press there
  // counts as outside.
  Screen({{{"name", "Country"},
           {"rect", {{"size", {300, 60}}, {"position", {0, -300}}}},
           {"components", {{{"type", "Image"}}, {{"type", "Dropdown"}, {"captionText", "Caption"}, {"options", {"Kenya", "Uganda", "Ghana"}}}}},
           {"children", {{{"name", "Caption"}, {"rect", "stretch"}, {"components", {{{"type", "Text"}}}}}}}},
          ButtonAt("Elsewhere", "Elsewhere", {600, 300})});
  auto& dd = Component<Dropdown>("Country");
  std::vector<int> chosen;
  dd.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  // The layout gives no value, so the first option is chosen and shown in the caption.
  EXPECT_EQ(driver.Read("Country"), "Kenya");
  EXPECT_FALSE(driver.IsShown("Ghana"));
  driver.Press("Country");
  EXPECT_TRUE(driver.IsShown("Ghana"));
  EXPECT_TRUE(driver.Press("Ghana"));
  driver.Frames();
  // Ghana is the third option, index 2, and choosing it is reported once.
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(driver.Read("Country"), "Ghana");
  // An open list closes when the player presses outside it, choosing nothing.
  driver.Press("Country");
  // False although the button is clear of the list: while the list is open, a blocker takes
  // presses outside it. The press closes the list and does not act on the button as well.
  EXPECT_FALSE(driver.Press("Elsewhere"));
  driver.Frames();
  EXPECT_FALSE(dd.IsExpanded());
  // 7 is beyond the three options; the value still reads 2, the last valid index, and the silent
  // setter adds no event.
  dd.SetValueWithoutNotify(7);
  EXPECT_EQ(dd.Value(), 2);
  EXPECT_EQ(chosen.size(), 1u);
}

// A drop-down on a dark screen lays its list out dark too: the rows take the colours
// its layout gives, so light text in an option (a rich-text colour) stays readable.
TEST_F(UiControls, DropdownRowsTakeTheColoursOfTheirLayout) {
  Screen({{{"name", "Coins"},
           {"rect", {{"size", {300, 60}}}},
           {"components", {{{"type", "Image"}},
                           {{"type", "Dropdown"}, {"options", {"Kick", "Star"}}, {"itemColor", "#102030"},
                            {"itemChosenColor", "#203040"}, {"itemTextColor", "#FFFFFF"}}}}}});
  driver.Press("Coins");
  // Kick is option 0 and thus the chosen one, so its row takes itemChosenColor, while Star's row
  // takes itemColor.
  GameObject* chosen = driver.Find("Kick");
  GameObject* other = driver.Find("Star");
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(other, nullptr);
  // The object found may be the row or the label inside it. The Image is on the row, so step up to
  // the parent when the found object has none.
  GameObject* chosenRow = chosen->GetComponent<Image>() ? chosen : chosen->Parent();
  GameObject* otherRow = other->GetComponent<Image>() ? other : other->Parent();
  EXPECT_EQ(chosenRow->GetComponent<Image>()->color, *ParseColor("#203040"));
  EXPECT_EQ(otherRow->GetComponent<Image>()->color, *ParseColor("#102030"));
  EXPECT_EQ(otherRow->GetComponentInChildren<Text>()->color, *ParseColor("#FFFFFF"));
}

// The rows of an open list lie under the drop-down, from its left edge down; a screen
// that turns while the list is open gets the rows laid again under the drop-down, each
// row made afresh with the screen's marks.
TEST_F(UiControls, AnOpenDropdownListFollowsTheDropdownWhenTheScreenTurns) {
  // Anchored and pivoted at the right edge, so its place depends on the canvas width: the left
  // edge is at 1920 - 40 - 300 = 1580 in landscape and at 740 on a canvas 1080 wide. Rows that
  // kept their old place would fail the check on x.
  Screen({{{"name", "Country"},
           {"rect", {{"anchor", {1, 0}}, {"pivot", {1, 0}}, {"size", {300, 60}}, {"position", {-40, 40}}}},
           {"components", {{{"type", "Image"}}, {{"type", "Dropdown"}, {"options", {"Kenya", "Uganda"}}}}}}});
  auto& dd = Component<Dropdown>("Country");
  std::vector<std::string> made;
  // Records the row names as rows are made, which tells a fresh set of rows from old ones that
  // were merely moved.
  dd.onItemMade.AddListener([&](GameObject& row) { made.push_back(row.Name()); });
  struct Shape {
    Vec2 pixels;
  };
  const Shape shapes[] = {{{1920, 1080}}, {{1080, 1920}}, {{1280, 720}}};
  // The first shape is set before the list opens, so the first pass of the loop changes nothing
  // and just the other two are turns.
  Canvas::SetScreenPixels(shapes[0].pixels);
  driver.Frames();
  driver.Press("Country");
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.pixels.x) + "x" + std::to_string(shape.pixels.y));
    Canvas::SetScreenPixels(shape.pixels);
    driver.Frames();
    ASSERT_TRUE(dd.IsExpanded());
    const Rect own = WorldRectOf(dd.Owner());
    for (int i = 0; i < 2; ++i) {
      GameObject* row = driver.Find(i == 0 ? "Kenya" : "Uganda");
      ASSERT_NE(row, nullptr);
      const Rect r = WorldRectOf(*row);
      EXPECT_EQ(r.x, own.x);
      // Rows have the height of the drop-down, so the first starts at its bottom edge and the
      // second one height lower.
      EXPECT_EQ(r.y, own.Bottom() + own.height * static_cast<float>(i));
      // Child 0 is the blocker, so the rows must be children 1 and 2, also after they were made
      // again.
      EXPECT_EQ(row->SiblingIndex(), static_cast<std::size_t>(i + 1)) << "after the blocker";
    }
  }
  // Two rows on opening and two for each of the two turns: six names.
  EXPECT_EQ(made, (std::vector<std::string>{"Item 0: Kenya", "Item 1: Uganda", "Item 0: Kenya", "Item 1: Uganda",
                                            "Item 0: Kenya", "Item 1: Uganda"}))
      << "made on opening and once for each turn";
  // The screen size is shared between tests, so it is put back for those that follow.
  Canvas::SetScreenPixels({1920, 1080});
}

TEST_F(UiControls, SliderClampsAndFollowsTheDrag) {
  Screen({{{"name", "Volume"},
           {"rect", {{"size", {500, 40}}}},
           {"components", {{{"type", "Image"}}, {{"type", "Slider"}, {"value", 0.5}}}}}});
  auto& s = Component<Slider>("Volume");
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // Above the range, below it and inside it: 2 gives 1, -3 gives 0, and 0.25 is kept.
  const std::pair<float, float> table[] = {{2, 1}, {-3, 0}, {0.25f, 0.25f}};
  for (auto [in, out] : table) {
    s.SetValue(in);
    EXPECT_FLOAT_EQ(s.Value(), out) << in;
  }
  // With no handle in the layout, the slide area is the slider's own rect, 500 wide, where 0.8
  // lies 400 from the left; the tolerance of 0.01 is 5 units.
  driver.SetSlider("Volume", 0.8f);
  EXPECT_NEAR(s.Value(), 0.8f, 0.01f);
  // Earlier changes are dropped, so that an empty list proves the next setter silent.
  seen.clear();
  s.SetValueWithoutNotify(0.1f);
  EXPECT_TRUE(seen.empty());
  // Switching to whole numbers sets the present value again through Clamp: 0.1 rounds to 0.
  s.SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(s.Value(), 0);
}

TEST_F(UiControls, ScrollViewClipsRowsAndScrollsThemIntoView) {
  // Ten rows from one template, named and captioned by number: the names serve for pressing, the
  // captions for looking in the screen's text.
  Json rows = Json::array();
  for (int i = 0; i < 10; ++i)
    rows.push_back({{"template", "TestRow"}, {"name", "Row" + std::to_string(i)}, {"label", "Player " + std::to_string(i)}});
  // The viewport carries the mask. The content is anchored across the viewport's top edge and gets
  // its height from its rows, through the layout group and the fitter, so the scroll range follows
  // the number of rows.
  Screen({{{"name", "List"},
           {"rect", {{"size", {400, 250}}}},
           {"components", {{{"type", "ScrollRect"}, {"content", "Content"}, {"viewport", "Viewport"}}}},
           {"children",
            {{{"name", "Viewport"},
              {"rect", "stretch"},
              {"components", {{{"type", "Image"}, {"color", "#00000000"}}, {{"type", "RectMask2D"}}}},
              {"children",
               {{{"name", "Content"},
                 {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"size", {0, 0}}}},
                 {"components",
                  {{{"type", "VerticalLayoutGroup"}, {"spacing", 10}, {"expandHeight", false}},
                   {{"type", "ContentSizeFitter"}, {"verticalFit", "preferred"}}}},
                 {"children", rows}}}}}}}}});
  // Rows of 50 with 10 between: 590 high, two rows and a bit shown.
  EXPECT_FLOAT_EQ(Component<RectTransform>("Content").Size().y, 590);
  // Ten rows and nine gaps make 500 + 90 = 590, in a viewport 250 high. Player 9 begins at 540 and
  // so lies outside the view at the start.
  std::string screen = driver.Screen();
  EXPECT_NE(screen.find("Player 0"), std::string::npos);
  EXPECT_EQ(screen.find("Player 9"), std::string::npos) << screen;
  EXPECT_FALSE(driver.Press("Row9")) << "clipped rows take no presses";

  auto& scroll = Component<ScrollRect>("List");
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
  // 0 is the bottom: the content moves up by its slack, 590 - 250 = 340, which brings Row9 from
  // 540..590 to 200..250 of the view.
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_NE(driver.Screen().find("Player 9"), std::string::npos);
  EXPECT_TRUE(driver.Press("Row9"));
  // Dragging down from the bottom brings the top back, and never past it.
  Rect view = WorldRectOf(*driver.FindAny("Viewport"));
  // 2000 is far more than the slack of 340, so the clamp in MoveBy must stop the content at the
  // top.
  EventSystem::Get().Drag(view.Center(), view.Center() + Vec2{0, 2000});
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
}

TEST_F(UiControls, EachFingerPressesItsOwnControl) {
  Screen({ButtonAt("Left", "Left", {-400, 0}), ButtonAt("Right", "Right", {400, 0})});
  int left = 0, right = 0;
  Component<Button>("Left").onClick.AddListener([&] { ++left; });
  Component<Button>("Right").onClick.AddListener([&] { ++right; });
  std::vector<std::pair<int, bool>> seen;
  ListenerId listener = EventSystem::Get().touchReceived.AddListener(
      [&](const Touch& t, bool overUi) { seen.push_back({t.fingerId, overUi}); });
  Vec2 l = WorldRectOf(*driver.FindAny("Left")).Center(), r = WorldRectOf(*driver.FindAny("Right")).Center();
  auto& events = EventSystem::Get();
  // The touches overlap: finger 1 goes down and up while finger 0 is held. With one press state
  // shared by the fingers, the second touch would disturb the first and Left might not click.
  events.ProcessTouch({0, TouchPhase::Began, l});
  events.ProcessTouch({1, TouchPhase::Began, r});
  EXPECT_EQ(events.ActiveTouches().size(), 2u);
  EXPECT_TRUE(Component<Button>("Left").IsPressed());
  events.ProcessTouch({1, TouchPhase::Ended, r});
  // A move of 5 stays on the 200 wide button, so the release still counts as a click.
  events.ProcessTouch({0, TouchPhase::Moved, l + Vec2{5, 0}});
  events.ProcessTouch({0, TouchPhase::Ended, l + Vec2{5, 0}});
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(events.ActiveTouches().empty());
  // A touch on empty ground is not the UI's; a touch released elsewhere clicks nothing.
  events.ProcessTouch({2, TouchPhase::Began, {1900, 1060}});
  // The point is near the corner of the 1920 by 1080 screen, far from both buttons, so the last
  // flag recorded is false.
  EXPECT_FALSE(seen.back().second);
  events.ProcessTouch({2, TouchPhase::Ended, {1900, 1060}});
  // Pressed on Left and released on Right: neither may count, so the sum stays at the 2 clicks
  // from before.
  events.ProcessTouch({0, TouchPhase::Began, l});
  events.ProcessTouch({0, TouchPhase::Ended, r});
  EXPECT_EQ(left + right, 2);
  EXPECT_EQ(seen.front(), (std::pair<int, bool>{0, true}));
  // The listener refers to the local seen, and the EventSystem outlives this test, so it has to be
  // taken off here.
  events.touchReceived.RemoveListener(listener);
}

// A keyed label follows the language: shown or hidden when it changes, keyed by the
// node, by its Text component or by a named label of its tree; a plain label and a
// text that code wrote over a keyed one keep their texts.
TEST_F(UiControls, KeyedLabelsFollowALanguageChangeAtOnce) {
  std::string language = "en";
  // Answers key@language and holds the local by reference, so assigning language changes later
  // lookups without installing a new localizer. Labels already filled keep the old answer until
  // RefreshAll.
  SetLocalizer([&language](std::string_view key) { return std::string(key) + "@" + language; });
  Json hidden = ButtonAt("Hidden", "", {0, 200});
  // The fixed caption is removed, so that the key alone decides the text.
  hidden.erase("label");
  hidden["key"] = "Page.Hidden";
  hidden["active"] = false;
  Json keyed = ButtonAt("Keyed", "", {0, 0});
  keyed.erase("label");
  keyed["key"] = "Page.Title";
  Json named = ButtonAt("Named", "", {0, 400});
  named.erase("label");
  // "keys" maps the name of a label in the tree to its key, whereas "key" belongs to the node
  // itself.
  named["keys"] = {{"Label", "Page.Named"}};
  Json caption = {{"name", "Caption"}, {"components", {{{"type", "Text"}, {"key", "Page.Caption"}}}}};
  Json owned = ButtonAt("Owned", "", {0, -400});
  owned.erase("label");
  owned["key"] = "Page.Owned";
  Screen({keyed, hidden, named, caption, owned, ButtonAt("Plain", "Back", {0, -200})});
  // FindAny is needed because Hidden is switched off. Caption has no Label child and carries the
  // Text itself, hence the fallback.
  auto shown = [this](const char* name) {
    GameObject* o = driver.FindAny(name);
    GameObject* label = o->Find("Label");
    return (label ? label : o)->GetComponent<Text>()->GetText();
  };
  EXPECT_EQ(shown("Keyed"), "Page.Title@en");
  EXPECT_EQ(shown("Named"), "Page.Named@en");
  EXPECT_EQ(shown("Caption"), "Page.Caption@en");
  // From here on the text belongs to code: RefreshAll must leave it although the label was given a
  // key.
  driver.FindAny("Owned")->Find("Label")->GetComponent<Text>()->SetText("Amina");
  language = "sw";
  LocalizedLabel::RefreshAll();
  // No frames are run after RefreshAll, so the new texts must be in place when it returns, in the
  // hidden label too.
  EXPECT_EQ(shown("Keyed"), "Page.Title@sw");
  EXPECT_EQ(shown("Hidden"), "Page.Hidden@sw");
  EXPECT_EQ(shown("Named"), "Page.Named@sw");
  EXPECT_EQ(shown("Caption"), "Page.Caption@sw");
  EXPECT_EQ(shown("Owned"), "Amina");
  EXPECT_EQ(shown("Plain"), "Back");
  // The installed function refers to the local language, so it must be gone before the test
  // returns.
  SetLocalizer({});
}

TEST_F(UiControls, LayoutDataErrorsAreReportedAndLoadTheRest) {
  // The capture must exist before the layout is built, as the errors are logged during building.
  dflog::Capture log;
  // Three mistakes that loading survives: an unknown component type, a reference to an object that
  // does not exist and a template that cannot be read. The Button next to the unknown type must
  // still be made.
  Screen({{{"name", "A"}, {"components", {{{"type", "NoSuchThing"}}, {{"type", "Button"}, {"targetGraphic", "Missing"}}}}},
          {{"template", "NoSuchTemplate"}}});
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "unknown component type \"NoSuchThing\" on A"));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "no object \"Missing\" for targetGraphic"));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "NoSuchTemplate.json: cannot be read"));
  EXPECT_NE(driver.FindAny("A")->GetComponent<Button>(), nullptr);
}

TEST_F(UiControls, ALayoutWithAValueOfTheWrongKindIsRefusedWithItsPlace) {
  // A component type whose factory itself throws: the JSON library's value() raises a type error
  // when caption holds a number. Such an error is reported by component and object name and not by
  // a path.
  RegisterComponentType("StrictLabel", [](GameObject& o, const Json& props, LayoutBinder&) {
    o.SetName(props.value("caption", std::string()));  // throws on a caption that is not text
  });
  // A layout node with one wrong value, and the part of the error message that must point to it.
  struct Case {
    Json child;
    const char* place;
  };
  // Places are paths from the root: Screen puts the node first under the canvas, so they begin
  // with /children/0. The portrait rows show that a portrait form is checked as well, and that it
  // takes only certain settings.
  const Case cases[] = {
      {{{"name", 0}}, "/children/0/name: expected text, got number 0"},
      {{{"name", "A"}, {"components", {5}}}, "/children/0/components/0: expected an object, got number 5"},
      {{{"name", "A"}, {"components", {{{"type", nullptr}}}}}, "/children/0/components/0/type: expected a component type name, got null"},
      {{{"name", "A"}, {"label", 7}}, "/children/0/label: expected text, got number 7"},
      {{{"name", "A"}, {"active", "yes"}}, "/children/0/active: expected true or false, got text"},
      {{{"name", "A"}, {"children", {{{"name", "B"}, {"texts", {{"x", 1}}}}}}}, "/children/0/children/0/texts/x: expected text"},
      {{{"name", "A"}, {"rect", {{"size", {20000, 20000}}}}}, "/children/0/rect/size: value 20000 is outside"},
      {{{"name", "A"}, {"rect", {{"scale", {"big", 1}}}}}, "/children/0/rect/scale: expected two numbers"},
      {{{"name", "A"}, {"rect", 3}}, "/children/0/rect: expected \"stretch\" or an object"},
      {{{"name", "A"}, {"components", {{{"type", "StrictLabel"}, {"caption", 9}}}}}, "component \"StrictLabel\" on A"},
      {{{"template", "../../settings/global_settings"}}, "leaves the templates folder"},
      {{{"name", "A"}, {"portrait", 1}}, "/children/0/portrait: expected an object"},
      {{{"name", "A"}, {"portrait", {{"rect", {{"size", {1, 20000}}}}}}}, "/children/0/portrait/rect/size: value 20000"},
      {{{"name", "A"}, {"portrait", {{"active", 0}}}}, "/children/0/portrait/active: expected true or false"},
      {{{"name", "A"}, {"portrait", {{"fontSize", -3}}}}, "/children/0/portrait/fontSize: expected a size above 0"},
      {{{"name", "A"}, {"portrait", {{"color", "#fff"}}}}, "/children/0/portrait/color: a portrait form sets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child.dump());
    // A new capture per case, so a message logged for an earlier case cannot satisfy this one.
    dflog::Capture log;
    // Refusal is total, unlike in the test before: no canvas is returned and none is left in the
    // scene.
    EXPECT_EQ(Screen(Json::array({c.child})), nullptr);
    EXPECT_TRUE(log.Contains(dflog::Level::Error, "layout test: refused: ")) << "the source is named";
    EXPECT_TRUE(log.Contains(dflog::Level::Error, c.place));
    EXPECT_EQ(driver.FindAny("Canvas"), nullptr) << "nothing of a refused layout stays";
  }
}


// A tour covers the screen and lifts one control above the cover: only that control
// takes presses while the screen's own hit tester is off, and it is drawn over the cover.
TEST_F(UiControls, LiftedLayerTakesPressesOverACoverWhileTheScreensTesterIsOff) {
  GameObject* screen = Screen({ButtonAt("Play", "Play", {-300, 0}), ButtonAt("Quit", "Quit", {300, 0})});
  screen->AddComponent<GraphicRaycaster>();
  // Order 10 puts the cover over the screen's canvas, and its stretched Image takes the presses
  // that fall on it.
  Json cover = {{"name", "CoverCanvas"}, {"components", {{{"type", "Canvas"}, {"sortingOrder", 10}}}},
                {"children", {{{"name", "Cover"}, {"rect", "stretch"}, {"components", {{{"type", "Image"}}}}}}}};
  BuildLayout(cover, nullptr, loop.runtime, "test");
  int plays = 0, quits = 0;
  Component<Button>("Play").onClick.AddListener([&] { ++plays; });
  Component<Button>("Quit").onClick.AddListener([&] { ++quits; });
  screen->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  GameObject& play = *driver.FindAny("Play");
  EXPECT_FALSE(driver.Press("Play")) << "the cover takes the press";
  auto* lifted = play.AddComponent<Canvas>();
  // Order 11 beats the cover's 10, and overrideSorting lets this nested canvas use its own order
  // instead of its parent's.
  lifted->overrideSorting = true;
  lifted->sortingOrder = 11;
  EXPECT_FALSE(driver.Press("Play")) << "a lifted layer takes presses only through a tester of its own";
  play.AddComponent<GraphicRaycaster>();
  // Play now lies above the cover and has a tester that is on; Quit has neither, so the cover
  // still takes its press.
  EXPECT_TRUE(driver.Press("Play"));
  EXPECT_FALSE(driver.Press("Quit"));
  driver.Frames();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(quits, 0);
  // The list is in drawing order, later items over earlier ones, so a higher index means further
  // on top.
  const auto items = BuildDrawList();
  size_t coverAt = 0, playAt = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].object->Name() == "Cover") coverAt = i;
    if (items[i].object == &play) playAt = i;
  }
  EXPECT_GT(playAt, coverAt) << "the lifted control is drawn over the cover";
  // A canvas of its own must not stretch Play to the screen: the width stays at the 200 of its
  // layout.
  EXPECT_EQ(WorldRectOf(play).width, 200) << "its rect still follows its parent's layout";
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(UiControls, AnAspectRatioFitterFitsInsideOrCoversItsParentAtItsRatio) {
  struct Case {
    const char* mode;
    Vec2 parent;
    Vec2 size;
  };
  // A 2:1 image in a 1000x1000 parent and in a 1000x200 one.
  const Case cases[] = {{"fitInParent", {1000, 1000}, {1000, 500}}, {"envelopeParent", {1000, 1000}, {2000, 1000}},
                        {"fitInParent", {1000, 200}, {400, 200}}, {"envelopeParent", {1000, 200}, {1000, 500}}};
  // Numbers the objects: the screens of earlier cases stay in the scene, and FindAny must not
  // return one of theirs.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.parent.y));
    // Both names get the same number, as the first declarator is complete before n++ in the second
    // is evaluated.
    const std::string frameName = "Frame" + std::to_string(n), pictureName = "Picture" + std::to_string(n++);
    // The picture's own rect is stretched, so without the fitter it would be as large as the
    // frame.
    Screen({{{"name", frameName},
             {"rect", {{"size", {c.parent.x, c.parent.y}}}},
             {"children",
              {{{"name", pictureName},
                {"rect", "stretch"},
                {"components",
                 {{{"type", "Image"}}, {{"type", "AspectRatioFitter"}, {"aspectMode", c.mode}, {"aspectRatio", 2}}}}}}}}});
    const Rect frame = WorldRectOf(*driver.FindAny(frameName)), picture = WorldRectOf(*driver.FindAny(pictureName));
    // Fitting takes the smaller scale and covering the larger. In 1000 by 200, fitting is bound by
    // the height, 200 * 2 = 400 wide, and covering by the width, 1000 / 2 = 500 high.
    EXPECT_NEAR(picture.width, c.size.x, 0.5f);
    EXPECT_NEAR(picture.height, c.size.y, 0.5f);
    EXPECT_NEAR(picture.Center().x, frame.Center().x, 0.5f) << "centred";
    EXPECT_NEAR(picture.Center().y, frame.Center().y, 0.5f);
  }
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

// A screen held upright turns the reference resolution: the canvas keeps the landscape
// one's short side, so a control keeps its share of the screen's short side.
TEST(CanvasFit, TheReferenceTurnsWithTheScreen) {
  // A screen size in pixels, with the canvas it should give and the pixels to one canvas unit.
  struct Case {
    Vec2 pixels;
    Rect canvas;
    float scale;
  };
  // The scale is the smaller of the two ratios of screen to turned reference, and the canvas is
  // the pixels divided by it. For 900 by 1000 the reference is 1080 by 1920: 900 / 1080 is 0.83
  // and 1000 / 1920 is 0.52, so the canvas is 900 * 1920 / 1000 = 1728 wide and 1920 high.
  const Case cases[] = {
      {{1920, 1080}, {0, 0, 1920, 1080}, 1},        {{1280, 720}, {0, 0, 1920, 1080}, 720.0f / 1080},
      {{2400, 1080}, {0, 0, 2400, 1080}, 1},        {{720, 1280}, {0, 0, 1080, 1920}, 720.0f / 1080},
      {{1080, 2400}, {0, 0, 1080, 2400}, 1},        {{1000, 1000}, {0, 0, 1920, 1920}, 1000.0f / 1920},
      {{900, 1000}, {0, 0, 1728, 1920}, 1000.0f / 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.pixels.x)) + "x" + std::to_string(int(c.pixels.y)));
    Canvas::SetScreenPixels(c.pixels);
    const Rect r = Canvas::DefaultScreenRect();
    EXPECT_NEAR(r.width, c.canvas.width, 0.5);
    EXPECT_NEAR(r.height, c.canvas.height, 0.5);
    EXPECT_NEAR(Canvas::ScreenScale(), c.scale, 1e-4);
  }
  // The screen size outlives the test, so it is put back for those that follow.
  Canvas::SetScreenPixels(Canvas::kReferenceResolution);
}

// An object's portrait form applies on an upright screen, whether the layout was built
// before or after the screen turned, and the landscape form comes back when it turns again.
TEST_F(UiControls, APortraitFormAppliesWhileTheScreenIsUpright) {
  // The portrait form gives a size and a font size but no position, and the child Wide is switched
  // off by a form of its own. So a replaced value, one left out and a child's state are all
  // covered.
  const Json child = Json::parse(R"({"name": "Title", "rect": {"size": [800, 80], "position": [-400, 10]},
      "portrait": {"rect": {"size": [600, 90]}, "fontSize": 30},
      "components": [{"type": "Text", "text": "Hello", "fontSize": 50}],
      "children": [{"name": "Wide", "portrait": {"active": false}, "components": [{"type": "Text", "text": "x"}]}]})");
  struct Form {
    Vec2 size, position;
    float fontSize;
    bool wideShown;
  };
  // Both forms have the same position, since the portrait form does not set one.
  const Form landscape{{800, 80}, {-400, 10}, 50, true}, portrait{{600, 90}, {-400, 10}, 30, false};
  struct Case {
    const char* name;
    Vec2 builtAt;
    std::vector<std::pair<Vec2, const Form*>> turns;
  };
  // Built upright, the landscape values are not in use at first and must be kept through two
  // upright sizes in a row until the last turn.
  const Case cases[] = {
      {"built landscape", {1280, 720}, {{{1280, 720}, &landscape}, {{720, 1280}, &portrait}, {{2400, 1080}, &landscape}}},
      {"built portrait", {720, 1280}, {{{720, 1280}, &portrait}, {{1080, 2400}, &portrait}, {{1280, 720}, &landscape}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas::SetScreenPixels(c.builtAt);
    GameObject* root = Screen(Json::array({child}));
    ASSERT_NE(root, nullptr);
    GameObject* title = driver.FindAny("Title");
    // A copy made at run time (a list's rows) keeps both forms.
    GameObject* copy = loop.runtime.Instantiate(*title, root);
    // In the second case the copy was made while the portrait form was applied, so it must have
    // taken the landscape values along too.
    for (const auto& [pixels, form] : c.turns) {
      Canvas::SetScreenPixels(pixels);
      driver.Frames();
      for (GameObject* o : {title, copy}) {
        const RectGeometry& g = o->GetComponent<RectTransform>()->geometry;
        EXPECT_EQ(g.sizeDelta.x, form->size.x);
        EXPECT_EQ(g.sizeDelta.y, form->size.y);
        EXPECT_EQ(g.anchoredPosition.x, form->position.x) << "what the portrait form leaves out stays";
        EXPECT_EQ(o->GetComponent<Text>()->fontSize, form->fontSize);
        EXPECT_EQ(o->Find("Wide")->ActiveSelf(), form->wideShown);
      }
    }
    // Removed at once, so that FindAny in the next case gives the new Title and not this one.
    loop.runtime.DestroyImmediate(root);
  }
  Canvas::SetScreenPixels(Canvas::kReferenceResolution);
}

}  // namespace
}  // namespace engine::ui
