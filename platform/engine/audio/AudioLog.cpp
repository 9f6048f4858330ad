// The audio record, emptied on engine reset.
#include "engine/audio/AudioLog.h"

#include "engine/objects/EngineHooks.h"
#include "engine/loop/Time.h"

namespace engine {
namespace {

// Keeps one list of audio events for the whole process; Record appends to it and overwrites the
// caller's time and frame with the engine's. The list is a function-local static, so it is built
// at first use, and an engine reset empties it.
std::vector<AudioEvent>& List() {
  static std::vector<AudioEvent> list;
  return list;
}

[[maybe_unused]] const bool registered = [] {
  EngineHooks::AddReset(&AudioLog::Clear);
  return true;
}();

}  // namespace

const std::vector<AudioEvent>& AudioLog::Events() { return List(); }

std::size_t AudioLog::CountPlays(std::string_view clip) {
  std::size_t n = 0;
  for (const AudioEvent& e : List()) {
    if (e.clip == clip && (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot)) ++n;
  }
  return n;
}

void AudioLog::Record(AudioEvent event) {
  event.time = Time::unscaledTimeAsDouble();
  event.frame = Time::frameCount();
  List().push_back(std::move(event));
}

void AudioLog::Clear() { List().clear(); }

}  // namespace engine
