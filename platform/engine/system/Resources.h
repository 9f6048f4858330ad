// Shipped content by path ("Config/Task/StageConfig"), read only from inside the resources root.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/render/SpriteRef.h"

namespace engine {

class Resources {
 public:
  // The root is <source or install>/resources unless set (the app's --resources); an empty
  // path goes back to that default.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // Paths are relative, '/'-separated, without "..", backslashes or NUL; others are refused
  // with a log line, as is any file whose real location lies outside the root.

  // Whether a path passes that test (no log); for checking names read from tables up front.
  static bool IsSafePath(std::string_view path);

  // The file for a path: as given, then with each extension. No log when absent.
  static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                       std::span<const std::string_view> extensions);
  // A text resource, tried as given and with ".txt", ".json", ".xml", ".bytes".
  // Missing: nullopt and one log line.
  static std::optional<std::string> LoadText(std::string_view path);
  // Whether LoadText would find the path; no log when it would not.
  static bool Exists(std::string_view path);
  // Names (without extension, sorted) of the files directly in a folder; a missing folder
  // gives an empty list and one log line.
  static std::vector<std::string> LoadAllNames(std::string_view folder);

  // Sprites/<path>.png, else Sprites/<name>.png. nullopt only for a refused path.
  static std::optional<SpriteRef> LoadSprite(std::string_view path);
  // The paths LoadSprite was asked for and found no picture for, sorted (the front end draws
  // them as placeholders).
  static std::vector<std::string> SpritesWithoutFile();
  static void ForgetSpritesWithoutFile();
  // Audio/<path>.ogg|.wav, else Audio/<name>.ogg|.wav; length from "Audio/ClipLengths.json"
  // (an object of path or name -> seconds). A clip with neither file nor length entry is
  // missing: nullopt and one log line.
  static std::optional<AudioClipRef> LoadAudioClip(std::string_view path);
  // Every clip of a folder ("Sound"): files in Audio/<folder>/ and table entries "<folder>/x".
  static std::vector<AudioClipRef> LoadAllAudioClips(std::string_view folder);
};

}  // namespace engine
