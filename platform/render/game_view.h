#pragma once
// The game's screen on the main loop: each frame it routes the input to the UI
// before the components run (onPoll) and, after they have, draws the world layer
// and the UI over it and shows the frame (onRender). In a window it keeps to the
// display's refresh rate; the simulation and timers keep their own fixed steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/render/input_bridge.h"
#include "platform/render/input_event.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/ui_renderer.h"

namespace engine {
class Runtime;
}

namespace render {

class WorldLayer;

class GameView {
 public:
  // Null with a reason when there is nothing to draw on.
  static std::unique_ptr<GameView> Create(engine::Runtime& runtime, const VideoOptions& options, std::string* error);
  ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  SdlCanvas& Screen() { return *canvas_; }
  UiRenderer& Ui() { return *ui_; }
  // The window's own input unless a test gives another source.
  void SetInput(std::unique_ptr<InputSource> input) { input_ = std::move(input); }

  // Drawn under the UI each frame; without it, the scene's world layer (a match's stadium).
  std::function<void(Canvas&)> drawWorld;
  InputHandlers handlers;
  Color background = Color::Rgba(0, 0, 0);

  void Poll();
  void Render();
  // Off: frames run without being drawn (a test fast-forwarding between screenshots).
  void SetDrawing(bool on) { drawing_ = on; }
  // Frames drawn so far (a frame equal to the last one is skipped).
  long DrawnFrames() const { return drawnFrames_; }
  // The next frame is drawn whole, not only where it changed.
  void RedrawAll() { kept_ = false, worldKept_ = false; }
  // The pixels the last drawn frame drew again (all of them when it was drawn whole).
  long RedrawnPixels() const { return redrawnPixels_; }
  // Writes the last drawn frame; empty text on success, else why not.
  std::string Screenshot(const std::string& path);
  // The display's refresh rate in frames per second (60 when it is not known or offscreen).
  int RefreshRate() const;

 private:
  GameView(engine::Runtime& runtime) : runtime_(runtime) {}
  // A frame with the scene's world layer under the UI: planned call by call, drawn again where it changed.
  void RenderWorld(WorldLayer& world, const std::vector<engine::ui::DrawItem>& items, double now);

  engine::Runtime& runtime_;
  std::unique_ptr<SdlCanvas> canvas_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<InputSource> input_;
  engine::ListenerId pollListener_ = 0;
  engine::ListenerId renderListener_ = 0;
  bool drawing_ = true;
  static constexpr double kRefreshSeconds = 1;
  // The last frame: each item's fingerprint and the pixels it covered.
  bool kept_ = false;  // the canvas still holds it
  // A frame with a world layer keeps each canvas call's fingerprint and cover instead.
  bool worldKept_ = false;
  std::vector<std::uint64_t> lastSignatures_;
  std::vector<Rect> lastCovers_;
  int lastWidth_ = 0, lastHeight_ = 0;
  Color lastBackground_;
  double lastDrawn_ = -1e9;
  long drawnFrames_ = 0;
  long redrawnPixels_ = 0;
};

}  // namespace render
