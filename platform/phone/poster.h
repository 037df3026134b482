#pragma once
// Backends deliver their callbacks through a poster: it hands a task to the main
// loop, which runs it there. Handlers of push tokens, mail results and the like may
// be raised on another thread, so nothing a client registers is called directly.

#include <functional>

#include "platform/engine/main_thread_queue.h"

namespace phone {

using Task = std::function<void()>;
using Poster = std::function<void(Task)>;

// Posts to the given queue (tests drain their own).
Poster PostTo(engine::MainThreadQueue& queue);
// Posts to the queue the engine's main loop drains each frame.
Poster MainLoopPoster();

}  // namespace phone
