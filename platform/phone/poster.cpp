/*
 * Wraps a main-thread queue as a Poster, which holds it by reference, so the queue must outlive
 * the poster.
 */
#include "platform/phone/poster.h"

namespace phone {

Poster PostTo(engine::MainThreadQueue& queue) {
  return [&queue](Task task) { queue.Post(std::move(task)); };
}

Poster MainLoopPoster() { return PostTo(engine::MainQueue()); }

}  // namespace phone
