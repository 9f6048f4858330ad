// The fonts text is drawn with: one with the Arabic script's Persian letters (Noto Naskh Arabic
// or Noto Sans Arabic, or the "ui_font" setting) and a Latin one for what it lacks (DejaVu
// Sans, or "ui_font_latin"), each regular and bold, opened per pixel size on first use.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "sdl/SdlHandles.h"
#include "sdl/SdlLibraries.h"

namespace sdl {

enum class FontFace { Arabic, Latin };
enum class FontWeight { Regular, Bold };

struct FontFiles {
  std::filesystem::path arabic;
  std::optional<std::filesystem::path> arabicBold;  // drawn emboldened when absent
  std::filesystem::path latin;
  std::optional<std::filesystem::path> latinBold;
};

class FontSet {
 public:
  // The settings first (a setting naming a missing file is logged and passed over), then the
  // system's Noto and DejaVu fonts. nullopt when either face is not found.
  static std::optional<FontFiles> FindFiles();
  // Null (logged) when the font library is down or a file does not open as a font.
  static std::unique_ptr<FontSet> Open(const FontFiles& files);

  // Sizes are clamped to 1..kMaxSize pixels. Never null for an opened set.
  TTF_Font* Get(FontFace face, FontWeight weight, int size);
  // Whether that face has a glyph for the code point.
  bool Provides(FontFace face, char32_t codePoint);

  static constexpr int kMaxSize = 512;

 private:
  struct Key {};

 public:
  FontSet(Key, std::shared_ptr<SdlLibraries> libraries, FontFiles files);

 private:
  std::shared_ptr<SdlLibraries> libraries_;
  FontFiles files_;
  std::map<std::tuple<FontFace, FontWeight, int>, FontPtr> open_;
};

}  // namespace sdl
