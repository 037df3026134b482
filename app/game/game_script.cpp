#include "app/game/game_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/overlay_cover.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/input_event.h"

namespace {

constexpr double kDefaultWait = 10;
// A drag on a match place waits for the player's turn: the other side's shot, the ball
// coming to rest and the turn's hand-over can take this long.
constexpr double kTurnWait = 40;
constexpr int kMostRounds = 1000;
constexpr double kLongestWait = 600;
// A wait whose game time passes this many times slower than the wall's gives up when
// its seconds have passed that many times on the wall: slow frames end it, not the
// test's own time limit.
constexpr double kSlowestPace = 4;

struct Command {
  std::string_view name;
  size_t minArgs, maxArgs;
};

constexpr std::array<Command, 21> kCommands{{
    {"tap", 1, 1},        {"type", 2, 2},       {"drag", 2, 6},        {"key", 1, 1},
    {"wait", 1, 1},       {"wait-text", 1, 2},  {"wait-gone", 1, 2},   {"wait-state", 1, 2},
    {"expect", 1, 1},     {"expect-not", 1, 1}, {"expect-state", 1, 1}, {"screenshot", 1, 1},
    {"expect-layout", 0, 0}, {"repeat-until", 1, 2}, {"end", 0, 0}, {"wait-colours", 2, 3},
    {"expect-uncovered", 1, 4}, {"expect-in", 2, 2}, {"expect-apart", 2, 8}, {"weather", 1, 1}, {"seed", 1, 1},
}};

// A compressed picture (a video frame) is near its colours, not on them.
constexpr float kColourTolerance = 0.2f;
constexpr size_t kMostColours = 16;

struct KeyName {
  std::string_view name;
  render::InputEvent::Kind kind;
  std::string_view sdlName;
  bool shift;
};

constexpr std::array<KeyName, 6> kKeys{{
    {"back", render::InputEvent::Kind::Back, "", false},
    {"escape", render::InputEvent::Kind::Back, "", false},
    {"tab", render::InputEvent::Kind::Key, "Tab", false},
    {"shift-tab", render::InputEvent::Kind::Key, "Tab", true},
    {"return", render::InputEvent::Kind::Key, "Return", false},
    {"backspace", render::InputEvent::Kind::Key, "Backspace", false},
}};

const KeyName* FindKey(std::string_view name) {
  for (const KeyName& k : kKeys)
    if (k.name == name) return &k;
  return nullptr;
}

std::optional<double> Number(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> Seconds(const std::string& text) {
  auto value = Number(text);
  if (!value || *value < 0 || *value > kLongestWait) return std::nullopt;
  return value;
}

// Splits a line into words; false with `error` set on an unclosed quote.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) {
        error = "the quote is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

// "#rrggbb #rrggbb ...": the colours a row of the screen should show, left to right.
std::optional<std::vector<engine::ui::Color>> Colours(const std::string& text) {
  std::vector<engine::ui::Color> out;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const auto c = engine::ui::ParseColor(word);
    if (!c) return std::nullopt;
    out.push_back(*c);
  }
  if (out.empty() || out.size() > kMostColours) return std::nullopt;
  return out;
}

std::string Hex(const engine::ui::Color& c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (const float v : {c.r, c.g, c.b}) {
    const int byte = std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// A drag's words: two places (each "X Y" in reference pixels or the name of a shown
// object, whose middle it is), then optionally its seconds and "second-finger".
struct DragArgs {
  struct Place {
    std::optional<engine::ui::Vec2> point;
    std::string name;
  };
  Place from, to;
  double seconds = 0.3;
  bool secondFinger = false;
  std::string error;
};

DragArgs ParseDrag(const std::vector<std::string>& a) {
  DragArgs d;
  size_t i = 0;
  auto place = [&](DragArgs::Place& p) {
    if (i >= a.size()) return false;
    if (Number(a[i])) {
      if (i + 1 >= a.size() || !Number(a[i + 1])) return false;
      p.point = engine::ui::Vec2{static_cast<float>(*Number(a[i])), static_cast<float>(*Number(a[i + 1]))};
      i += 2;
    } else {
      p.name = a[i++];
    }
    return true;
  };
  if (!place(d.from) || !place(d.to)) {
    d.error = "drag takes two places (X Y or an object's name), then its seconds and \"second-finger\"";
    return d;
  }
  if (i < a.size() && Number(a[i])) {
    const auto s = Seconds(a[i]);
    if (!s || *s <= 0 || *s > 10) {
      d.error = "a drag lasts more than 0 and at most 10 seconds, not \"" + a[i] + "\"";
      return d;
    }
    d.seconds = *s;
    ++i;
  }
  if (i < a.size() && a[i] == "second-finger") {
    d.secondFinger = true;
    ++i;
  }
  if (i < a.size()) d.error = "drag does not take \"" + a[i] + "\"";
  return d;
}

std::string CheckArgs(const ScriptStep& step) {
  const auto& a = step.args;
  if (step.command == "drag") {
    if (std::string why = ParseDrag(a).error; !why.empty()) return why;
  } else if (step.command == "key") {
    if (!FindKey(a[0])) return "unknown key \"" + a[0] + "\" (back, escape, tab, shift-tab, return, backspace)";
  } else if (step.command == "wait") {
    if (!Seconds(a[0])) return "wait takes seconds from 0 to 600, not \"" + a[0] + "\"";
  } else if (step.command == "repeat-until" && a.size() == 2) {
    const auto rounds = Number(a[1]);
    if (!rounds || *rounds < 1 || *rounds > kMostRounds || *rounds != std::floor(*rounds))
      return "repeat-until takes a whole number of rounds from 1 to " + std::to_string(kMostRounds) + ", not \"" + a[1] + "\"";
  } else if (step.command == "expect-in") {
    if (a[1] != "top" && a[1] != "bottom") return "expect-in takes a half of the screen (top, bottom), not \"" + a[1] + "\"";
  } else if (step.command == "wait-colours") {
    if (!Colours(a[1])) return "wait-colours takes 1 to " + std::to_string(kMostColours) + " colours (\"#rrggbb #rrggbb\"), not \"" + a[1] + "\"";
    if (a.size() == 3 && !Seconds(a[2])) return "wait-colours takes seconds from 0 to 600, not \"" + a[2] + "\"";
  } else if (step.command.starts_with("wait-") && a.size() == 2) {
    if (!Seconds(a[1])) return step.command + " takes seconds from 0 to 600, not \"" + a[1] + "\"";
  }
  return {};
}

class Player {
 public:
  Player(engine::Runtime& runtime, engine::FakeClock& clock, const ScriptHooks& hooks)
      : runtime_(runtime), driver_(runtime, clock), hooks_(hooks) {}

  // While a repeat runs, its text: a step waiting for something gives up quietly once it shows.
  void StopWhen(std::string text) { stop_ = std::move(text); }
  bool Stopped() const { return !stop_.empty() && driver_.IsShown(stop_); }
  bool Shown(const std::string& text) const { return driver_.IsShown(text); }
  // On the screen, or a sprite of the stadium drawn by an object of that name.
  bool ShownOrDrawn(const std::string& name) const {
    return driver_.IsShown(name) || (hooks_.drawnInWorld && hooks_.drawnInWorld(name));
  }

  // Empty when the step held, else why not.
  std::string Play(const ScriptStep& step) {
    const auto& a = step.args;
    const std::string& c = step.command;
    if (runtime_.IsQuitting()) return "the game has quit";
    // The states of the step before stay in view: a wait-state names one it passed.
    NoteStates();
    passedStates_ = std::move(stepStates_);
    stepStates_.clear();
    try {
      // A press waits (bounded) for its target to be reachable: an overlay still up while an
      // answer of a service is on its way takes the press, and a person would wait for it to go.
      if ((c == "tap" || c == "type") && !driver_.CanPress(a[0])) Until(kDefaultWait, [&] { return driver_.CanPress(a[0]); });
      if (c == "tap") {
        if (!driver_.Press(a[0])) return "the press on \"" + a[0] + "\" was taken by something over it" + Shows();
        Frames(1);
      } else if (c == "type") {
        // The field keeps the focus, as under a person's fingers: Tab and Return act on it.
        driver_.Type(a[0], a[1], engine::ui::UiDriver::EndEdit::KeepFocus);
        Frames(1);
      } else if (c == "drag") {
        if (std::string why = Drag(ParseDrag(a)); !why.empty()) return why;
      } else if (c == "key") {
        const KeyName* key = FindKey(a[0]);
        render::InputEvent e;
        e.kind = key->kind;
        e.key = std::string(key->sdlName);
        e.shift = key->shift;
        if (hooks_.input) hooks_.input(e);
        Frames(1);
      } else if (c == "wait") {
        Frames(static_cast<long>(std::lround(*Seconds(a[0]) / kScriptFrameStep)));
      } else if (c == "wait-text" || c == "wait-gone") {
        const bool shown = c == "wait-text";
        if (!Until(Limit(step), [&] { return driver_.IsShown(a[0]) == shown; }))
          return "\"" + a[0] + (shown ? "\" was not shown in time" : "\" was still shown") + Slow() + Shows();
      } else if (c == "wait-colours") {
        if (!hooks_.colourAt) return "no screen to read colours from";
        const std::vector<engine::ui::Color> want = *Colours(a[1]);
        std::string seen;
        const double limit = a.size() == 3 ? *Seconds(a[2]) : kDefaultWait;
        if (!Until(limit, [&] { return ShowsColours(a[0], want, seen); }))
          return "\"" + a[0] + "\" does not show " + a[1] + (seen.empty() ? ": it is not shown" + Shows() : ": it shows " + seen);
      } else if (c == "wait-state") {
        if (!Until(Limit(step), [&] { return State() == a[0]; })) return StateMissed(a[0]);
      } else if (c == "expect") {
        if (!ShownOrDrawn(a[0])) return "\"" + a[0] + "\" is not shown" + Shows();
      } else if (c == "expect-not") {
        if (ShownOrDrawn(a[0])) return "\"" + a[0] + "\" is shown" + Shows();
      } else if (c == "expect-state") {
        if (State() != a[0]) return "the state is " + State() + ", not " + a[0];
      } else if (c == "expect-layout") {
        Frames(1);
        if (const auto problems = engine::ui::LayoutProblems(); !problems.empty()) {
          std::string why = "the screen breaks the layout rules:";
          for (const std::string& p : problems) why += "\n  " + p;
          return why;
        }
      } else if (c == "expect-uncovered") {
        Frames(1);
        engine::GameObject& over = driver_.Get(a[0]);
        const auto needed = engine::ui::NeededItems(&over);
        const engine::ui::Rect box = engine::ui::DrawnBox(over);
        const auto covered = engine::ui::CoveredBy(box, needed);
        std::string why;
        for (const engine::ui::NeededItem* item : covered) why += " " + item->object->Name();
        // What lies under a popup's backdrop is out of the needed items, yet still read.
        for (size_t i = 1; i < a.size(); ++i) {
          const engine::ui::Rect both = box.Intersect(engine::ui::DrawnBox(driver_.Get(a[i])));
          if (both.width > 2 && both.height > 2) why += " " + a[i];
        }
        if (!why.empty()) return "\"" + a[0] + "\" lies over" + why;
      } else if (c == "expect-apart") {
        Frames(1);
        const engine::ui::Rect box = engine::ui::DrawnBox(driver_.Get(a[0]));
        std::string why;
        for (size_t i = 1; i < a.size(); ++i) {
          const engine::ui::Rect both = box.Intersect(engine::ui::DrawnBox(driver_.Get(a[i])));
          if (both.width > 2 && both.height > 2)
            why += " " + a[i] + " (by " + std::to_string(static_cast<int>(both.width)) + "x" +
                   std::to_string(static_cast<int>(both.height)) + " at " + std::to_string(static_cast<int>(both.x)) + "," +
                   std::to_string(static_cast<int>(both.y)) + ")";
        }
        if (!why.empty()) return "\"" + a[0] + "\" is drawn over" + why;
      } else if (c == "weather") {
        if (!hooks_.chooseWeather) return "no weather to choose here";
        if (!hooks_.chooseWeather(a[0])) return "no weather is called \"" + a[0] + "\" (rain, snow, fog, wind or none)";
        Frames(1);
      } else if (c == "seed") {
        if (!hooks_.chooseSeed) return "no match seed to choose here";
        std::int32_t n = 0;
        const char* last = a[0].data() + a[0].size();
        const auto [at, error] = std::from_chars(a[0].data(), last, n);
        if (a[0].empty() || error != std::errc() || at != last) return "seed takes a whole number, not \"" + a[0] + "\"";
        hooks_.chooseSeed(n);
      } else if (c == "expect-in") {
        Frames(1);
        const engine::ui::Rect box = engine::ui::DrawnBox(driver_.Get(a[0]));
        const auto roots = engine::ui::Canvas::RootCanvases();
        const engine::ui::Rect screen = roots.empty() ? engine::ui::Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
        const float middle = screen.y + screen.height / 2;
        const bool top = a[1] == "top";
        if (top ? box.Bottom() > middle : box.y < middle)
          return "\"" + a[0] + "\" reaches from " + std::to_string(static_cast<int>(box.y)) + " to " +
                 std::to_string(static_cast<int>(box.Bottom())) + ", past the middle of the screen (" +
                 std::to_string(static_cast<int>(middle)) + ")";
      } else if (c == "screenshot") {
        Frames(1);  // the screen as it is after the last step
        if (!hooks_.screenshot) return "no screen to take a screenshot of";
        if (std::string why = hooks_.screenshot(a[0]); !why.empty()) return "cannot write " + a[0] + ": " + why;
      }
    } catch (const engine::ui::UiDriverError& e) {
      return e.what();
    }
    return {};
  }

 private:
  // Runs the frames of `count` fixed steps; gives the game time they took.
  double Frames(long count) {
    if (!hooks_.realTime) {
      driver_.Frames(static_cast<int>(count), kScriptFrameStep);
      return static_cast<double>(count) * kScriptFrameStep;
    }
    // Against another phone the game keeps to the clock on the wall, as a phone does: that
    // phone plays in real time, and the room confirms a step once both have sent it. A
    // frame waits for its time, and one after a slow frame is as long as that took.
    using Clock = std::chrono::steady_clock;
    const double want = static_cast<double>(count) * kScriptFrameStep;
    double passed = 0;
    while (passed < want - kScriptFrameStep / 2) {
      double step = kScriptFrameStep;
      if (!hooks_.realTime()) {
        last_.reset();
      } else {
        const Clock::time_point due = last_ ? *last_ + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(kScriptFrameStep))
                                            : Clock::now();
        std::this_thread::sleep_until(due);
        const Clock::time_point now = Clock::now();
        if (last_) step = std::clamp(std::chrono::duration<double>(now - *last_).count(), kScriptFrameStep, kLongestFrame);
        last_ = now;
      }
      driver_.Frames(1, step);
      passed += step;
    }
    return passed;
  }
  // A point, a place the game names (a match's "shooter" and "aim"), or a shown object's middle.
  std::optional<engine::ui::Vec2> Resolve(const DragArgs::Place& p) const {
    if (p.point) return *p.point;
    if (hooks_.place)
      if (auto at = hooks_.place(p.name)) return at;
    engine::GameObject* o = driver_.Find(p.name);
    if (!o) return std::nullopt;
    const engine::ui::Rect r = engine::ui::WorldRectOf(*o);
    return engine::ui::Vec2{r.x + r.width / 2, r.y + r.height / 2};
  }
  std::string Where(const DragArgs::Place& p, engine::ui::Vec2& out) const {
    const auto at = Resolve(p);
    if (!at) return "nothing shown is named \"" + p.name + "\"" + Shows();
    out = *at;
    return {};
  }
  bool MatchPlace(const DragArgs::Place& p) const { return !p.point && hooks_.isPlace && hooks_.isPlace(p.name); }
  // A finger goes down, moves across the frames of the drag, rests a moment and is lifted,
  // as a person's would; with a second finger, that one touches the screen (beside the
  // path) and lifts again while the first rests at the end.
  std::string Drag(const DragArgs& d) {
    // A match place is there only on the player's turn: the finger waits for it, as a
    // person waits for the other side's shot (or for the repeat's end to show).
    if (MatchPlace(d.from) || MatchPlace(d.to)) {
      const auto ready = [&] { return Resolve(d.from) && Resolve(d.to); };
      if (!ready()) {
        if (hooks_.drawing) hooks_.drawing(false);
        Until(kTurnWait, [&] { return ready() || Stopped(); });
        if (hooks_.drawing) hooks_.drawing(true);
      }
      if (Stopped()) return {};
    }
    engine::ui::Vec2 from, to;
    if (std::string why = Where(d.from, from); !why.empty()) return why;
    if (std::string why = Where(d.to, to); !why.empty()) return why;
    auto& events = engine::ui::EventSystem::Get();
    using engine::ui::TouchPhase;
    events.ProcessTouch({0, TouchPhase::Began, from});
    Frames(1);
    const long steps = std::max(1L, std::lround(d.seconds / kScriptFrameStep));
    for (long i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      events.ProcessTouch({0, TouchPhase::Moved, from + (to - from) * t});
      Frames(1);
    }
    Frames(2);
    if (d.secondFinger) {
      const engine::ui::Vec2 path = to - from;
      const float length = std::max(1.0f, std::sqrt(path.x * path.x + path.y * path.y));
      const engine::ui::Vec2 beside = (from + to) * 0.5f + engine::ui::Vec2{-path.y, path.x} * (150.0f / length);
      events.ProcessTouch({1, TouchPhase::Began, beside});
      Frames(3);
      events.ProcessTouch({1, TouchPhase::Ended, beside});
      Frames(2);
    }
    events.ProcessTouch({0, TouchPhase::Ended, to});
    Frames(1);
    return {};
  }
  // The object's middle row, cut into as many equal parts as colours, shows each colour at
  // its part's middle; `seen` gets what it showed (empty when it is not shown).
  bool ShowsColours(const std::string& name, const std::vector<engine::ui::Color>& want, std::string& seen) const {
    seen.clear();
    engine::GameObject* o = driver_.Find(name);
    if (!o || !engine::ui::IsShown(*o)) return false;
    const engine::ui::Rect r = engine::ui::WorldRectOf(*o);
    bool all = true;
    for (size_t i = 0; i < want.size(); ++i) {
      const float x = r.x + r.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(want.size());
      const auto got = hooks_.colourAt(engine::ui::Vec2{x, r.y + r.height / 2});
      if (!got) return false;
      seen += (i ? " " : "") + Hex(*got);
      all = all && std::abs(got->r - want[i].r) <= kColourTolerance && std::abs(got->g - want[i].g) <= kColourTolerance &&
            std::abs(got->b - want[i].b) <= kColourTolerance;
    }
    return all;
  }
  // The states entered since the last look: the game's own list, else each one seen.
  void NoteStates() {
    if (hooks_.enteredStates) {
      for (std::string& entered : hooks_.enteredStates()) stepStates_.push_back(std::move(entered));
      return;
    }
    if (const std::string now = State(); !now.empty() && now != polledState_) {
      stepStates_.push_back(now);
      polledState_ = now;
    }
  }
  std::string StateMissed(const std::string& wanted) {
    NoteStates();
    std::vector<std::string> went = passedStates_;
    went.insert(went.end(), stepStates_.begin(), stepStates_.end());
    std::string why = "the state is " + State() + ", not " + wanted;
    if (std::find(went.begin(), went.end(), wanted) != went.end()) {
      why += ": the game entered " + wanted + " and left it at once (";
      for (size_t i = 0; i < went.size(); ++i) why += (i ? " -> " : "") + went[i];
      why += "); wait for the state it went on to";
    }
    return why + Slow();
  }
  // Why the last wait ended before its game time had passed: its frames ran slow.
  std::string Slow() const {
    if (!slowStop_) return {};
    char text[160];
    std::snprintf(text, sizeof text, " (the frames ran slow: %.1f s of game time in %.1f s on the wall)", slowStop_->first,
                  slowStop_->second);
    return text;
  }
  double Wall() const {
    if (hooks_.wallSeconds) return hooks_.wallSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  static double Limit(const ScriptStep& step) {
    return step.args.size() == 2 ? *Seconds(step.args[1]) : kDefaultWait;
  }
  // Game time runs ahead of real time, but the answers of outside services come in
  // real time: a wait ends only once both have passed, so a loaded machine does not
  // fail a script that a person would have seen pass.
  // A wait also ends once its seconds have passed kSlowestPace times on the wall, for a
  // game whose frames run that much slower than real time.
  template <typename Done>
  bool Until(double seconds, Done done) {
    slowStop_.reset();
    const double start = Wall();
    for (double passed = 0;;) {
      if (done()) return true;
      if (runtime_.IsQuitting()) return false;
      const double wall = Wall() - start;
      if (passed > seconds && wall >= seconds) break;
      if (wall > seconds * kSlowestPace) {
        slowStop_ = {passed, wall};
        break;
      }
      if (passed > seconds) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      passed += Frames(1);
      NoteStates();
    }
    return done();
  }
  std::string State() const { return hooks_.state ? hooks_.state() : ""; }
  std::string Shows() const { return "; the screen shows:\n" + driver_.Screen(); }

  engine::Runtime& runtime_;
  engine::ui::UiDriver driver_;
  const ScriptHooks& hooks_;
  std::string stop_;
  std::vector<std::string> passedStates_, stepStates_;  // entered during the step before, and this one
  std::string polledState_;
  std::optional<std::pair<double, double>> slowStop_;   // game and wall seconds of a wait cut short
  // The longest frame a slow moment makes (a phone's engine bounds its frame time too).
  static constexpr double kLongestFrame = 0.25;
  std::optional<std::chrono::steady_clock::time_point> last_;  // when the last real-time frame began
};

}  // namespace

ParsedScript ParseScript(const std::string& text) {
  ParsedScript out;
  std::istringstream lines(text);
  std::string line;
  bool open = false;
  int openLine = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words;
    std::string error;
    if (!Words(line, words, error)) {
      out.error = std::to_string(number) + ": " + error;
      return out;
    }
    if (words.empty() || words[0].starts_with('#')) continue;
    ScriptStep step{number, words[0], {words.begin() + 1, words.end()}};
    const Command* command = nullptr;
    for (const Command& c : kCommands)
      if (c.name == step.command) command = &c;
    if (!command) {
      out.error = std::to_string(number) + ": unknown step \"" + step.command + "\"";
      return out;
    }
    if (step.args.size() < command->minArgs || step.args.size() > command->maxArgs) {
      out.error = std::to_string(number) + ": " + step.command + " takes " + std::to_string(command->minArgs) +
                  (command->maxArgs > command->minArgs
                       ? (command->maxArgs > command->minArgs + 1 ? " to " : " or ") + std::to_string(command->maxArgs)
                       : "") +
                  " argument(s), not " + std::to_string(step.args.size());
      return out;
    }
    if (std::string why = CheckArgs(step); !why.empty()) {
      out.error = std::to_string(number) + ": " + why;
      return out;
    }
    // A repeat holds the steps up to its end; repeats do not nest.
    const bool opens = step.command == "repeat-until", closes = step.command == "end";
    if ((opens || closes) && open == opens) {
      out.error = std::to_string(number) + ": " + (opens ? "a repeat inside a repeat" : "end without repeat-until");
      out.steps.clear();
      return out;
    }
    if (opens || closes) {
      open = opens;
      openLine = number;
    }
    out.steps.push_back(std::move(step));
  }
  if (open) {
    out.error = std::to_string(openLine) + ": repeat-until without end";
    out.steps.clear();
  }
  return out;
}

std::optional<ScriptFailure> RunScript(const std::vector<ScriptStep>& steps, engine::Runtime& runtime,
                                       engine::FakeClock& clock, const ScriptHooks& hooks) {
  Player player(runtime, clock, hooks);
  for (size_t i = 0; i < steps.size(); ++i) {
    const ScriptStep& step = steps[i];
    if (step.command != "repeat-until") {
      if (std::string why = player.Play(step); !why.empty()) return ScriptFailure{step.line, why};
      continue;
    }
    // The steps up to the end, again and again, until the text shows (checked before each step).
    size_t end = i + 1;
    while (steps[end].command != "end") ++end;
    const std::string& text = step.args[0];
    const int rounds = step.args.size() == 2 ? static_cast<int>(*Number(step.args[1])) : kMostRounds;
    player.StopWhen(text);
    for (int round = 0; round < rounds && !player.Shown(text); ++round)
      for (size_t j = i + 1; j < end && !player.Shown(text); ++j)
        if (std::string why = player.Play(steps[j]); !why.empty()) return ScriptFailure{steps[j].line, why};
    player.StopWhen({});
    if (!player.Shown(text))
      return ScriptFailure{step.line, "\"" + text + "\" was not shown after " + std::to_string(rounds) + " rounds"};
    i = end;
  }
  return std::nullopt;
}
