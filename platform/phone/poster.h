#pragma once
// Backends deliver their callbacks through a poster: it hands a task to the main
// loop, which runs it there. Handlers of push tokens, mail results and the like may
// be raised on another thread, so nothing a client registers is called directly.

#include <functional>

namespace phone {

using Task = std::function<void()>;
using Poster = std::function<void(Task)>;

// For code that already runs on the main loop and has no queue to post to.
inline Poster RunInline() {
  return [](Task task) { task(); };
}

}  // namespace phone
