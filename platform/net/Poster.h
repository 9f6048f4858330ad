// How results leave the worker threads: a poster hands a callback to the thread that should run it.
#pragma once

#include <functional>

namespace engine {
class MainThreadQueue;
}

namespace net {

// Called from worker threads; the game wires it to its main-thread queue. The target queue must
// outlive every client that was given the poster.
using Poster = std::function<void(std::function<void()>)>;

// Posts to the queue the frame loop drains (engine::MainThreadQueue::Main()).
Poster MainThreadPoster();

// Posts to the given queue.
Poster PosterFor(engine::MainThreadQueue& queue);

}  // namespace net
