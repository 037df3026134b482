/*
 * Turns SDL's event queue into the game's InputEvents, draining it completely on each Poll and
 * returning the results in arrival order. One SDL event may give none, one or two of them. Mouse
 * and touch both end up as numbered fingers with a phase and a position. Two things are remembered
 * between polls: which mouse buttons are held, so motion can be told from dragging, and whether
 * the game is paused, so a pause is reported once.
 */
#include "platform/render/sdl_input.h"

#include <SDL.h>

#include "platform/render/sdl_canvas.h"

namespace render {
namespace {

// Any other button gives -1, which Poll drops; the result also indexes down_, so it has to stay
// below 2.
int FingerOf(uint8_t button) { return button == SDL_BUTTON_RIGHT ? 1 : (button == SDL_BUTTON_LEFT ? 0 : -1); }

}  // namespace

SdlInput::SdlInput(SdlCanvas& canvas) : canvas_(canvas) { SDL_StartTextInput(); }

SdlInput::~SdlInput() { SDL_StopTextInput(); }

// Minimizing and going to the background can both report the same pause, so only a change adds an
// event: a second Paused in a row adds nothing.
void SdlInput::SetPaused(bool paused, std::vector<InputEvent>& out) {
  if (paused == paused_) return;
  paused_ = paused;
  InputEvent e;
  e.kind = paused ? InputEvent::Kind::Paused : InputEvent::Kind::Resumed;
  out.push_back(e);
}

std::vector<InputEvent> SdlInput::Poll() {
  std::vector<InputEvent> out;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.kind = InputEvent::Kind::Quit;
        out.push_back(e);
        break;
      case SDL_WINDOWEVENT:
        // A restore is handled here and again below, so a paused window that comes back gives
        // Exposed first and then Resumed.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          e.kind = InputEvent::Kind::Exposed;
          out.push_back(e);
        }
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true, out);
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false, out);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true, out);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false, out);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // real touches come as finger events
        const int finger = FingerOf(ev.button.button);
        if (finger < 0) break;
        // Pointer events leave the kind unset here and in the motion and finger cases, so they go
        // out with InputEvent's default kind.
        e.finger = finger;
        e.phase = ev.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
        down_[finger] = ev.type == SDL_MOUSEBUTTONDOWN;
        e.x = static_cast<float>(ev.button.x);
        e.y = static_cast<float>(ev.button.y);
        out.push_back(e);
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        // Motion with no button held gives nothing; with both held it gives two Moved events at
        // the same point, finger 0 first.
        for (int finger = 0; finger < 2; ++finger) {
          if (!down_[finger]) continue;
          e.finger = finger;
          e.phase = TouchPhase::Moved;
          e.x = static_cast<float>(ev.motion.x);
          e.y = static_cast<float>(ev.motion.y);
          out.push_back(e);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        // SDL's finger ids are 64-bit; keeping the low 31 bits makes the number fit an int and
        // never negative, so 0x100000005 becomes 5.
        e.finger = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
        e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                            : TouchPhase::Moved;
        // SDL gives touch positions as fractions of the window, so 0.5 on a canvas 800 wide
        // becomes 400.
        e.x = ev.tfinger.x * static_cast<float>(canvas_.Width());
        e.y = ev.tfinger.y * static_cast<float>(canvas_.Height());
        out.push_back(e);
        break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
          e.kind = InputEvent::Kind::Back;
        } else {
          e.kind = InputEvent::Kind::Key;
          // The key name is that of the unshifted key, so the modifiers travel beside it. The
          // characters typed come separately as Text, and one press can give both.
          e.key = SDL_GetKeyName(ev.key.keysym.sym);
          e.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
          e.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
        }
        out.push_back(e);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // After a reset the contents of render targets, or the textures themselves, are lost. The
        // canvas must forget them before the caller acts on Exposed and draws again.
        canvas_.ForgetDrawnImages();
        e.kind = InputEvent::Kind::Exposed;
        out.push_back(e);
        break;
      case SDL_TEXTINPUT:
        e.kind = InputEvent::Kind::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace render
