#include "platform/render/game_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/render/frame_signature.h"
#include "platform/render/sdl_input.h"
#include "platform/render/tracking_canvas.h"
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
  for (const InputEvent& e : input_->Poll()) {
    if (e.kind == InputEvent::Kind::Exposed) kept_ = false;
    RouteInput(e, *ui_, handlers);
  }
}

namespace {

// Whole pixels around the rect, a pixel wider each way for smoothed edges, on the canvas.
Rect Grown(const Rect& r, int width, int height) {
  if (r.Empty()) return {};
  const float x1 = std::max(0.0f, std::floor(r.x) - 1), y1 = std::max(0.0f, std::floor(r.y) - 1);
  const float x2 = std::min(static_cast<float>(width), std::ceil(r.x + r.w) + 1);
  const float y2 = std::min(static_cast<float>(height), std::ceil(r.y + r.h) + 1);
  return x2 > x1 && y2 > y1 ? Rect{x1, y1, x2 - x1, y2 - y1} : Rect{};
}

bool Overlap(const Rect& a, const Rect& b) { return !a.Intersect(b).Empty(); }

// Overlapping areas merged into one; past a few areas, one box around them all.
std::vector<Rect> Merged(std::vector<Rect> areas) {
  constexpr size_t kMostAreas = 8;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (Overlap(areas[i], areas[j])) {
          areas[i] = Union(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  if (areas.size() > kMostAreas) {
    Rect all;
    for (const Rect& a : areas) all = Union(all, a);
    areas = {all};
  }
  return areas;
}

}  // namespace

void GameView::Render() {
  if (!drawing_) return;
  ui_->FitCanvasToScreen();  // the window may have been resized
  std::vector<engine::ui::DrawItem> items = engine::ui::BuildDrawList();
  WorldLayer* world = drawWorld ? nullptr : WorldLayer::Current();
  const double now = runtime_.Time().unscaledTime;
  const int width = canvas_->Width(), height = canvas_->Height();
  if (drawWorld || world) {
    // A world layer moves every frame: all of it is drawn.
    kept_ = false;
    ++drawnFrames_;
    redrawnPixels_ = static_cast<long>(width) * height;
    lastDrawn_ = now;
    if (!world || !world->CoversScreen()) canvas_->Clear(background);
    if (drawWorld) drawWorld(*canvas_);
    else world->DrawWorld(*canvas_, *ui_);
    ui_->Draw(items, now);
    canvas_->Present();
    return;
  }
  std::vector<std::uint64_t> signatures = ItemSignatures(items, now);
  std::vector<Rect> covers(items.size());
  // An item drawn last frame with the same fingerprint covers the same pixels; the
  // pixels of the items gone and of the new ones are drawn again, the rest kept.
  std::vector<Rect> areas;
  bool whole = !kept_ || width != lastWidth_ || height != lastHeight_ || background != lastBackground_;
  if (!whole) {
    std::multimap<std::uint64_t, size_t> before;
    for (size_t j = 0; j < lastSignatures_.size(); ++j) before.emplace(lastSignatures_[j], j);
    std::vector<bool> matched(lastSignatures_.size(), false);
    size_t lastMatch = 0;
    bool first = true;
    for (size_t i = 0; i < items.size() && !whole; ++i) {
      auto it = before.lower_bound(signatures[i]);
      if (it != before.end() && it->first == signatures[i]) {
        const size_t j = it->second;
        // Items kept but drawn in another order would cover each other differently.
        if (!first && j < lastMatch) whole = true;
        first = false;
        lastMatch = j;
        matched[j] = true;
        covers[i] = lastCovers_[j];
        before.erase(it);
      } else {
        covers[i] = ui_->Cover(items[i], now);
        areas.push_back(Grown(covers[i], width, height));
      }
    }
    for (size_t j = 0; j < matched.size(); ++j)
      if (!matched[j]) areas.push_back(Grown(lastCovers_[j], width, height));
    std::erase_if(areas, [](const Rect& r) { return r.Empty(); });
    if (!whole && areas.empty()) {
      // Nothing changed: nothing drawn or shown, but the window is refreshed now and then.
      if (now - lastDrawn_ < kRefreshSeconds) return;
      whole = true;
    }
  }
  // A GPU's back buffer is lost at each present: a changed frame is drawn whole there.
  if (!canvas_->KeepsFrame()) whole = true;
  lastDrawn_ = now;
  ++drawnFrames_;
  if (!whole) {
    areas = Merged(std::move(areas));
    float area = 0;
    for (const Rect& r : areas) area += r.w * r.h;
    whole = area > 0.6f * static_cast<float>(width) * static_cast<float>(height);
  }
  if (whole) {
    redrawnPixels_ = static_cast<long>(width) * height;
    canvas_->Clear(background);
    for (size_t i = 0; i < items.size(); ++i) covers[i] = ui_->DrawOne(items[i], now);
  } else {
    redrawnPixels_ = 0;
    for (const Rect& a : areas) {
      redrawnPixels_ += static_cast<long>(a.w * a.h);
      canvas_->PushClip(a);
      canvas_->FillRect(a, background);
      for (size_t i = 0; i < items.size(); ++i)
        if (Overlap(covers[i], a)) ui_->DrawOne(items[i], now);
      canvas_->PopClip();
    }
  }
  kept_ = true;
  lastSignatures_ = std::move(signatures);
  lastCovers_ = std::move(covers);
  lastWidth_ = width, lastHeight_ = height;
  lastBackground_ = background;
  canvas_->Present(whole ? nullptr : &areas);
}

std::string GameView::Screenshot(const std::string& path) { return canvas_->SavePng(path); }

int GameView::RefreshRate() const {
  SDL_Window* window = canvas_->Window();
  SDL_DisplayMode mode;
  if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace render
