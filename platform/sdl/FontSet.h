// The fonts text is drawn with: one with the Arabic script's Persian letters (Noto Naskh Arabic
// or Noto Sans Arabic, or the "ui_font" setting) and a Latin one for what it lacks (DejaVu
// Sans, or "ui_font_latin"), each regular and bold, opened per pixel size on first use.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "sdl/SdlHandles.h"
#include "sdl/SdlLibraries.h"
#include "sdl/TextStyle.h"

namespace sdl {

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

  // Sizes are clamped to 1..kMaxSize pixels. Null only when a file opened at start-up no
  // longer opens (logged).
  TTF_Font* Get(FontFace face, FontWeight weight, int size);
  // Whether that face has a glyph for the code point.
  bool Provides(FontFace face, char32_t codePoint);

  // The face a character is drawn with: Persian letters the Arabic face, letters only the
  // Latin face has the Latin one; spaces, digits and punctuation both have go with
  // `neighbour`, the face of the text around them.
  FontFace FaceFor(char32_t c, FontFace neighbour);
  // The line split into runs of one face and one style.
  std::vector<TextRun> Runs(const std::vector<TextSpan>& line);
  // Advance of one character, and baseline-to-baseline distance, at a pixel size.
  float Advance(char32_t c, FontWeight weight, float size);
  float LineSkip(FontWeight weight, float size);
  static int PixelSize(float size);
  static bool IsArabicLetter(char32_t c);

  static constexpr int kMaxSize = 512;

 private:
  struct Key {};

 public:
  FontSet(Key, std::shared_ptr<SdlLibraries> libraries, FontFiles files);

 private:
  FontPtr OpenFont(FontFace face, FontWeight weight, int size);

  std::shared_ptr<SdlLibraries> libraries_;
  FontFiles files_;
  std::map<std::tuple<FontFace, FontWeight, int>, FontPtr> open_;
  std::map<std::pair<TTF_Font*, char32_t>, float> advances_;  // open fonts stay open
};

}  // namespace sdl
