#include "platform/render/game_view.h"

#include <SDL.h>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/render/frame_signature.h"
#include "platform/render/sdl_input.h"
#include "platform/render/world_layer.h"

namespace render {

std::unique_ptr<GameView> GameView::Create(engine::Runtime& runtime, const VideoOptions& options, std::string* error) {
  std::unique_ptr<GameView> view(new GameView(runtime));
  view->canvas_ = SdlCanvas::Create(options, error);
  if (!view->canvas_) return nullptr;
  view->ui_ = std::make_unique<UiRenderer>(*view->canvas_, options.contentDir);
  view->input_ = std::make_unique<SdlInput>(*view->canvas_);
  GameView* self = view.get();
  view->pollListener_ = runtime.onPoll.AddListener([self] { self->Poll(); });
  view->renderListener_ = runtime.onRender.AddListener([self] { self->Render(); });
  view->handlers.quit = [&runtime] { runtime.Quit(); };
  return view;
}

GameView::~GameView() {
  runtime_.onPoll.RemoveListener(pollListener_);
  runtime_.onRender.RemoveListener(renderListener_);
  input_.reset();
  ui_.reset();
}

void GameView::Poll() {
  if (!input_) return;
  for (const InputEvent& e : input_->Poll()) RouteInput(e, *ui_, handlers);
}

void GameView::Render() {
  if (!drawing_) return;
  ui_->FitCanvasToScreen();  // the window may have been resized
  std::vector<engine::ui::DrawItem> items = engine::ui::BuildDrawList();
  WorldLayer* world = drawWorld ? nullptr : WorldLayer::Current();
  const double now = runtime_.Time().unscaledTime;
  // A frame like the last one is not drawn again (an idle menu costs little), but the
  // window is still refreshed now and then; a world layer moves every frame.
  std::optional<std::uint64_t> signature;
  if (!drawWorld && !world) signature = FrameSignature(items, canvas_->Width(), canvas_->Height());
  if (signature && signature == lastSignature_ && background == lastBackground_ && now - lastDrawn_ < kRefreshSeconds)
    return;
  lastSignature_ = signature;
  lastBackground_ = background;
  lastDrawn_ = now;
  ++drawnFrames_;
  if (!world || !world->CoversScreen()) canvas_->Clear(background);
  if (drawWorld) drawWorld(*canvas_);
  else if (world) world->DrawWorld(*canvas_, *ui_);
  ui_->Draw(items, now);
  canvas_->Present();
}

std::string GameView::Screenshot(const std::string& path) { return canvas_->SavePng(path); }

int GameView::RefreshRate() const {
  SDL_Window* window = canvas_->Window();
  SDL_DisplayMode mode;
  if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace render
