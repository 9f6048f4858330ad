// Posters onto the engine's main-thread queue.
#include "net/Poster.h"

#include "engine/loop/MainThreadQueue.h"

namespace net {

Poster PosterFor(engine::MainThreadQueue& queue) {
  return [&queue](std::function<void()> fn) { queue.Post(std::move(fn)); };
}

Poster MainThreadPoster() { return PosterFor(engine::MainThreadQueue::Main()); }

}  // namespace net
