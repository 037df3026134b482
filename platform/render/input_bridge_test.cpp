// Input from the window into the UI: presses land in canvas space whatever the
// screen's size, text and keys go to the focused field, back ends an edit first; the
// window going out of sight and back pauses and resumes the game once each way.

#include "platform/render/input_bridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/sdl_input.h"
#include "platform/render/ui_renderer.h"

namespace render {
namespace {

// Sends events through RouteInput to a small layout on a headless canvas, and counts what reaches
// the handlers. The event system is one shared object, so it is reset before and after each test;
// otherwise a focus left by one test would leak into the next.
class InputIntoUi : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ui::EventSystem::Get().Reset();
    VideoOptions options;
    options.width = 960;  // half the reference resolution
    options.height = 540;
    options.headless = true;
    std::string error;
    canvas = SdlCanvas::Create(options, &error);
    ASSERT_NE(canvas, nullptr) << error;
    ui = std::make_unique<UiRenderer>(*canvas, "");
    // The two controls do not overlap: Field covers x 0 to 600 and Play x 1000 to 1200 in
    // reference units, so a tap can hit only one of them.
    engine::ui::BuildLayout(engine::ui::Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [1000, 600], "size": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Field", "rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [0, 0], "size": [600, 100]},
         "components": [{"type": "Image"}, {"type": "InputField", "textComponent": "Text"}],
         "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})"),
                            nullptr, loop.runtime);
    loop.Frame();
    handlers.back = [this] { ++backs; };
    handlers.quit = [this] { ++quits; };
  }
  void TearDown() override { engine::ui::EventSystem::Get().Reset(); }

  void Send(InputEvent e) { RouteInput(e, *ui, handlers); }
  // A tap is scripted, then polled back as its separate touch events, which are routed in order.
  void Tap(float x, float y) {
    ScriptedInput in;
    in.Tap(x, y);
    for (const InputEvent& e : in.Poll()) Send(e);
  }
  // Searches each root of the active scene and takes the first object with that name; null when
  // there is none, so a misspelt name crashes the test that uses the result.
  template <class T>
  T* Component(const char* name) {
    for (auto* root : loop.runtime.ActiveScene().RootObjects())
      if (auto* o = root->Find(name)) return o->GetComponent<T>();
    return nullptr;
  }

  engine::FakeLoop loop;
  // Declared before the renderer, which is built on it, so that it is destroyed after it.
  std::unique_ptr<SdlCanvas> canvas;
  std::unique_ptr<UiRenderer> ui;
  InputHandlers handlers;
  int backs = 0, quits = 0;
};

TEST_F(InputIntoUi, APressOnTheScreenReachesTheControlDrawnThere) {
  int clicks = 0;
  Component<engine::ui::Button>("Play")->onClick.AddListener([&] { ++clicks; });
  // (550, 325) doubles to (1100, 650), the middle of Play's rect, 1000 to 1200 by 600 to 700.
  Tap(550, 325);  // screen pixels: the button's reference rect at half scale
  EXPECT_EQ(clicks, 1);
  // x 450 doubles to 900, left of the button's edge at 1000, so the count stays at 1.
  Tap(450, 325);
  EXPECT_EQ(clicks, 1) << "beside it";
}

TEST_F(InputIntoUi, TypingAndEditingKeysGoToTheFocusedField) {
  auto* field = Component<engine::ui::InputField>("Field");
  // Doubles to (200, 50), inside the 600 by 100 field; this press is what gives it the focus.
  Tap(100, 25);
  ASSERT_TRUE(field->IsFocused());
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  text.text = "abc";
  Send(text);
  InputEvent key;
  key.kind = InputEvent::Kind::Key;
  key.key = "Backspace";
  Send(key);
  EXPECT_EQ(field->GetText(), "ab");

  InputEvent back;
  back.kind = InputEvent::Kind::Back;
  Send(back);
  EXPECT_FALSE(field->IsFocused()) << "back ends the edit";
  EXPECT_EQ(backs, 0) << "and goes nowhere else";
  // The same event again: the first one cleared the selection, so this one falls through to the
  // handler.
  Send(back);
  EXPECT_EQ(backs, 1) << "with nothing focused it is the client's back";
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  Send(quit);
  EXPECT_EQ(quits, 1);
}

TEST_F(InputIntoUi, AWindowOutOfSightPausesTheGameOnceAndItsReturnResumesIt) {
  std::vector<bool> pauses;
  handlers.pause = [&](bool paused) { pauses.push_back(paused); };
  SdlInput input(*canvas);
  // Empties the queue of whatever was already waiting, so that only the events pushed below are
  // counted.
  input.Poll();
  // Traced in order: minimized pauses, the second minimized and the background event add nothing,
  // restored resumes, the next two add nothing, then the last pair pauses and resumes once more.
  const struct {
    Uint32 type;
    Uint8 window;
  } events[] = {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                {SDL_APP_WILLENTERBACKGROUND, 0},               {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
                {SDL_APP_DIDENTERFOREGROUND, 0},                {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
                {SDL_APP_WILLENTERBACKGROUND, 0},               {SDL_APP_DIDENTERFOREGROUND, 0}};
  for (const auto& e : events) {
    SDL_Event ev{};
    ev.type = e.type;
    ev.window.event = e.window;
    // SDL returns 1 only when the event was queued; 0 means a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  // RouteInput passes on each pause or resume it is given, so the repeats have to be dropped by
  // SdlInput before this loop.
  for (const InputEvent& e : input.Poll()) Send(e);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

TEST(KeyOfName, MapsTheEditingKeys) {
  const std::pair<const char*, std::optional<engine::ui::Key>> cases[] = {
      {"Return", engine::ui::Key::Enter}, {"Keypad Enter", engine::ui::Key::Enter},
      {"Backspace", engine::ui::Key::Backspace}, {"Delete", engine::ui::Key::Delete},
      {"Left", engine::ui::Key::Left}, {"Home", engine::ui::Key::Home}, {"Tab", engine::ui::Key::Tab},
      {"A", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyOfName(name), key) << name;
}

}  // namespace
}  // namespace render
