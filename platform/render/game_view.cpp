#include "platform/render/game_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/render/draw_plan.h"
#include "platform/render/frame_capture.h"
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
  SetFrameCapture([self](int maxWidth, int maxHeight, CapturedFrame& out) { return self->canvas_->ReadFrame(maxWidth, maxHeight, out); });
  return view;
}

GameView::~GameView() {
  SetFrameCapture(nullptr);
  runtime_.onPoll.RemoveListener(pollListener_);
  runtime_.onRender.RemoveListener(renderListener_);
  input_.reset();
  ui_.reset();
}

void GameView::Poll() {
  if (!input_) return;
  for (const InputEvent& e : input_->Poll()) {
    if (e.kind == InputEvent::Kind::Exposed) RedrawAll();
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

// The areas where the calls `now` differ from those `before` (the covers of the calls new
// and of those gone); each call's cover kept, or got from `coverOf` for a new one.
// `reordered` when calls kept are drawn in another order (they would cover each other otherwise).
std::vector<Rect> ChangedAreas(const std::vector<std::uint64_t>& before, const std::vector<Rect>& beforeCovers,
                               const std::vector<std::uint64_t>& now, const std::function<Rect(size_t)>& coverOf,
                               std::vector<Rect>& nowCovers, bool& reordered, int width, int height) {
  // The last frame's fingerprints sorted, each with its place; equal ones in drawing order.
  std::vector<std::pair<std::uint64_t, size_t>> sorted(before.size());
  for (size_t j = 0; j < before.size(); ++j) sorted[j] = {before[j], j};
  std::sort(sorted.begin(), sorted.end());
  std::vector<size_t> taken(sorted.size(), 0);  // at the first of each run of equal ones: how many are matched
  std::vector<bool> matched(before.size(), false);
  std::vector<Rect> areas;
  nowCovers.assign(now.size(), Rect{});
  reordered = false;
  size_t lastMatch = 0;
  bool first = true;
  for (size_t i = 0; i < now.size() && !reordered; ++i) {
    const auto run = std::lower_bound(sorted.begin(), sorted.end(), std::pair<std::uint64_t, size_t>{now[i], 0});
    const size_t start = static_cast<size_t>(run - sorted.begin());
    const size_t k = start + (start < taken.size() ? taken[start] : 0);
    if (run != sorted.end() && k < sorted.size() && sorted[k].first == now[i]) {
      const size_t j = sorted[k].second;
      ++taken[start];
      // Calls kept but drawn in another order would cover each other differently.
      if (!first && j < lastMatch) reordered = true;
      first = false;
      lastMatch = j;
      matched[j] = true;
      nowCovers[i] = beforeCovers[j];
    } else {
      nowCovers[i] = coverOf(i);
      areas.push_back(Grown(nowCovers[i], width, height));
    }
  }
  for (size_t j = 0; j < matched.size(); ++j)
    if (!matched[j]) areas.push_back(Grown(beforeCovers[j], width, height));
  std::erase_if(areas, [](const Rect& r) { return r.Empty(); });
  return areas;
}

}  // namespace

void GameView::RenderWorld(WorldLayer& world, const std::vector<engine::ui::DrawItem>& items, double now) {
  const int width = canvas_->Width(), height = canvas_->Height();
  // The frame planned call by call first: drawn again only where a call differs from the last frame's.
  DrawPlan plan(*canvas_);
  const bool clears = !world.CoversScreen();
  if (clears) plan.Clear(background);
  world.DrawWorld(plan, *ui_);
  ui_->Draw(plan, items, now);
  bool whole = !worldKept_ || width != lastWidth_ || height != lastHeight_ || background != lastBackground_ ||
               !canvas_->KeepsFrame();
  std::vector<Rect> covers, shown;
  if (!whole) {
    bool reordered = false;
    const std::vector<Rect> areas = ChangedAreas(lastSignatures_, lastCovers_, plan.Signatures(),
                                                 [&](size_t i) { return plan.Covers()[i]; }, covers, reordered, width, height);
    whole = reordered;
    if (!whole && areas.empty()) {
      if (now - lastDrawn_ < kRefreshSeconds) return;
      whole = true;
    }
    if (!whole) {
      shown = canvas_->LimitToDamage(areas);
      float area = 0;
      for (const Rect& r : shown) area += r.w * r.h;
      if (shown.empty() || area > 0.6f * static_cast<float>(width) * static_cast<float>(height)) {
        canvas_->ClearDamage();
        whole = true;
      } else {
        redrawnPixels_ = static_cast<long>(area);
      }
    }
  }
  if (whole) redrawnPixels_ = static_cast<long>(width) * height;
  lastDrawn_ = now;
  ++drawnFrames_;
  if (clears) canvas_->Clear(background);
  world.DrawWorld(*canvas_, *ui_);
  ui_->Draw(items, now);
  canvas_->ClearDamage();
  kept_ = false;  // the menus' own record of the last frame is not this one
  worldKept_ = true;
  lastSignatures_ = plan.Signatures();
  lastCovers_ = plan.Covers();
  lastWidth_ = width, lastHeight_ = height;
  lastBackground_ = background;
  canvas_->Present(whole ? nullptr : &shown);
}

void GameView::Render() {
  if (!drawing_) return;
  ui_->FitCanvasToScreen();  // the window may have been resized
  std::vector<engine::ui::DrawItem> items = engine::ui::BuildDrawList();
  WorldLayer* world = drawWorld ? nullptr : WorldLayer::Current();
  const double now = runtime_.Time().unscaledTime;
  const int width = canvas_->Width(), height = canvas_->Height();
  if (world) {
    RenderWorld(*world, items, now);
    return;
  }
  worldKept_ = false;
  if (drawWorld) {
    // Drawn by a function of the caller's: all of it, every frame.
    kept_ = false;
    ++drawnFrames_;
    redrawnPixels_ = static_cast<long>(width) * height;
    lastDrawn_ = now;
    canvas_->Clear(background);
    drawWorld(*canvas_);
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
    bool reordered = false;
    areas = ChangedAreas(lastSignatures_, lastCovers_, signatures, [&](size_t i) { return ui_->Cover(items[i], now); },
                         covers, reordered, width, height);
    whole = reordered;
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
