// Work of the game that waits on the outside world in real time: a server request, a socket
// being opened. A run on virtual time (a fixed frame time) holds its frame clock while any such
// work is in flight, up to that work's own real-time limit, so an answer lands on the same frame
// however fast or busy the machine is; past the limit the frames go on and the game's own
// guards (time-outs counted in game time) decide, as they would in a run on the steady clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace engine {

class RealIo {
 public:
  using Clock = std::chrono::steady_clock;

  // Open while the work is in flight; ends when destroyed or ended. Movable, not copyable.
  class Ticket {
   public:
    Ticket() = default;
    explicit Ticket(uint64_t id) : id_(id) {}
    Ticket(Ticket&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { End(); }
    // From any thread; a second call does nothing.
    void End();
    bool open() const { return id_ != 0; }

   private:
    uint64_t id_ = 0;
  };

  // From any thread. The work holds a waiting frame clock for at most `limit` of real time.
  static Ticket Begin(std::chrono::milliseconds limit);
  // Blocks the caller while any work is in flight and within its limit, or until `stop` is set
  // (looked at every 100 ms). True when it waited.
  static bool WaitWhileInFlight(const std::atomic<bool>* stop = nullptr);
  // Work in flight (within its limit or not).
  static std::size_t InFlight();
};

}  // namespace engine
