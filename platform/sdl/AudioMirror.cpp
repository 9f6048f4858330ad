// Audio log events to mixer voices.
#include "sdl/AudioMirror.h"

#include <algorithm>

#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"

namespace sdl {
namespace {

// A muted source plays at zero volume instead of being stopped, so its voice keeps running and
// unmuting picks the sound up where it has got to.
float Heard(const engine::AudioSource& source) { return source.mute() ? 0.0f : source.volume(); }

}  // namespace

// Stops one kind of sound of a source and leaves the other running, so a new Play replaces the
// clip without cutting off one-shots. The predicate stops the channel and drops the entry in one
// pass, so no stopped voice stays in voices_.
void AudioMirror::StopVoices(const engine::AudioSource* source, Sound part) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source.get() != source || v.part != part) return false;
    mixer_.Stop(v.voice);
    return true;
  });
}

void AudioMirror::Sync(const std::vector<const engine::AudioSource*>& sources) {
  // Voices whose sound ended or whose source is gone free their channel first.
  std::erase_if(voices_, [this](const Voice& v) {
    if (v.source && mixer_.IsPlaying(v.voice)) return false;
    mixer_.Stop(v.voice);
    return true;
  });
  for (const engine::AudioSource* s : sources) {
    // Clips are gathered before the events are read because a PlayOneShot event carries only a
    // clip's name. Entries outlive the source that brought them, and a newer clip of the same name
    // replaces the older one.
    if (s->clip()) clips_.insert_or_assign(s->clip()->name, *s->clip());
    for (const auto& shot : s->oneShots()) clips_.insert_or_assign(shot.clip.name, shot.clip);
  }

  const std::vector<engine::AudioEvent>& events = engine::AudioLog::Events();
  if (events.size() < seen_) seen_ = 0;  // the log was cleared
  for (; seen_ < events.size(); ++seen_) {
    const engine::AudioEvent& e = events[seen_];
    // The log names the source's object; among sources of one name, the one with the clip.
    const engine::AudioSource* source = nullptr;
    for (const engine::AudioSource* s : sources) {
      if (s->gameObject().name() != e.source) continue;
      // The first source of the name is the fallback; a later one whose clip matches the event
      // takes its place.
      if (source == nullptr || (s->clip() && s->clip()->name == e.clip)) source = s;
    }
    if (source == nullptr) continue;
    switch (e.action) {
      case engine::AudioAction::Play: {
        StopVoices(source, Sound::Clip);
        if (!source->clip()) break;
        const int voice = mixer_.Play(*source->clip(), Heard(*source), source->loop() ? Looping::Loop : Looping::Once);
        // A negative voice leaves nothing to follow, so no entry is made for it.
        if (voice >= 0) voices_.push_back({source, Sound::Clip, e.clip, voice});
        break;
      }
      case engine::AudioAction::PlayOneShot: {
        const auto clip = clips_.find(e.clip);
        if (clip == clips_.end()) break;
        // A one-shot keeps the volume its event carried; the loop at the end of Sync adjusts clip
        // voices only.
        const int voice = mixer_.Play(clip->second, e.volume, Looping::Once);
        if (voice >= 0) voices_.push_back({source, Sound::OneShot, e.clip, voice});
        break;
      }
      case engine::AudioAction::Stop:
        StopVoices(source, Sound::Clip);
        StopVoices(source, Sound::OneShot);
        break;
      case engine::AudioAction::Pause:
      case engine::AudioAction::UnPause:
        for (const Voice& v : voices_) {
          if (v.source.get() != source || v.part != Sound::Clip) continue;
          if (e.action == engine::AudioAction::Pause) {
            mixer_.Pause(v.voice);
          } else {
            mixer_.Resume(v.voice);
          }
        }
        break;
      case engine::AudioAction::End:
        // The play-head follows the clip table; the file plays to its own end.
        break;
    }
  }
  for (const Voice& v : voices_) {
    if (v.part == Sound::Clip) {
      if (const engine::AudioSource* s = v.source.get()) mixer_.SetVolume(v.voice, Heard(*s));
    }
  }
}

}  // namespace sdl
