// Font files found by setting or on the system, opened lazily per face, weight and size.
#include "sdl/FontSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/system/Debug.h"
#include "engine/system/Settings.h"

namespace sdl {
namespace {

// Finds a font file for the Arabic script and one for Latin, checks that both open, then serves
// sized fonts, face choices and measurements from them. FindFiles gives the paths Open takes, and
// Open builds the object once the font library is up. Get is the single way to a sized font:
// Provides, Advance and LineSkip go through it, so even a question about one character may load a
// file. Loaded fonts stay in open_, which lets advances_ use raw font pointers as keys.
constexpr std::string_view kArabicSetting = "ui_font";
constexpr std::string_view kLatinSetting = "ui_font_latin";
// Opened at this size to check a file really is a font.
constexpr int kProbeSize = 16;

struct Candidate {
  const char* regular;
  const char* bold;
};

constexpr std::array<Candidate, 2> kArabicCandidates{{
    {"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"},
    {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
}};

constexpr std::array<Candidate, 1> kLatinCandidates{{
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
}};

// The error_code overload reports a path that cannot be examined as false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// An empty setting counts as unset. Candidates are tried in order and the first whose regular file
// exists wins; a missing bold file does not rule it out. On false, the output paths are untouched.
template <std::size_t N>
bool Pick(std::string_view setting, const std::array<Candidate, N>& candidates,
          std::filesystem::path& regular, std::optional<std::filesystem::path>& bold) {
  if (const auto chosen = engine::Settings::Get(setting); chosen && !chosen->empty()) {
    if (IsFile(*chosen)) {
      regular = *chosen;
      // No bold file is sought beside a chosen font, so bold text is emboldened from that font and
      // not taken from another family.
      bold.reset();
      return true;
    }
    engine::Debug::LogWarning("Front end: the font file of setting \"" + std::string(setting) +
                              "\" does not exist: " + *chosen);
  }
  for (const Candidate& c : candidates) {
    if (IsFile(c.regular)) {
      regular = c.regular;
      if (IsFile(c.bold)) bold = std::filesystem::path(c.bold);
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<FontFiles> FontSet::FindFiles() {
  FontFiles files;
  if (!Pick(kArabicSetting, kArabicCandidates, files.arabic, files.arabicBold)) {
    engine::Debug::LogWarning(
        "Front end: no font with Persian letters (install fonts-noto-core or set \"ui_font\")");
    return std::nullopt;
  }
  if (!Pick(kLatinSetting, kLatinCandidates, files.latin, files.latinBold)) {
    engine::Debug::LogWarning(
        "Front end: no Latin font (install fonts-dejavu-core or set \"ui_font_latin\")");
    return std::nullopt;
  }
  return files;
}

// libraries_ is declared before open_, and members are destroyed in reverse order, so the fonts go
// before this object's hold on the library.
FontSet::FontSet(Key, std::shared_ptr<SdlLibraries> libraries, FontFiles files)
    : libraries_(std::move(libraries)), files_(std::move(files)) {}

std::unique_ptr<FontSet> FontSet::Open(const FontFiles& files) {
  auto libraries = SdlLibraries::Use();
  if (!libraries || !libraries->fonts()) {
    engine::Debug::LogError("Front end: fonts cannot be opened without the font library");
    return nullptr;
  }
  // Open both faces once now, so a file that is not a font is found at start-up.
  for (const auto* file : {&files.arabic, &files.latin}) {
    // Only the regular files are tried here. A bold file that does not open is met later in
    // OpenFont, which falls back to the regular one.
    if (!FontPtr(TTF_OpenFont(file->string().c_str(), kProbeSize))) {
      engine::Debug::LogError("Front end: " + file->string() + " does not open as a font: " +
                              TTF_GetError());
      return nullptr;
    }
  }
  return std::make_unique<FontSet>(Key{}, std::move(libraries), files);
}

TTF_Font* FontSet::Get(FontFace face, FontWeight weight, int size) {
  // Clamped before the key is made, so sizes 600 and 512 share one entry and 0 becomes 1.
  size = std::clamp(size, 1, kMaxSize);
  const auto key = std::make_tuple(face, weight, size);
  if (const auto it = open_.find(key); it != open_.end()) return it->second.get();
  FontPtr made = OpenFont(face, weight, size);
  TTF_Font* raw = made.get();
  // Remembered even when it failed, so the failure is logged once.
  open_.emplace(key, std::move(made));
  return raw;
}

FontPtr FontSet::OpenFont(FontFace face, FontWeight weight, int size) {
  const bool arabic = face == FontFace::Arabic;
  const std::optional<std::filesystem::path>& boldFile = arabic ? files_.arabicBold : files_.latinBold;
  const std::filesystem::path& regularFile = arabic ? files_.arabic : files_.latin;
  const bool boldFromFile = weight == FontWeight::Bold && boldFile.has_value();
  FontPtr font(TTF_OpenFont((boldFromFile ? *boldFile : regularFile).string().c_str(), size));
  if (!font && boldFromFile) font.reset(TTF_OpenFont(regularFile.string().c_str(), size));
  if (!font) {
    engine::Debug::LogError("Front end: " + regularFile.string() + " did not open at size " +
                            std::to_string(size) + ": " + TTF_GetError());
    return nullptr;
  }
  if (weight == FontWeight::Bold && !boldFromFile) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
  // The game hands over lines already in display order: never reorder them.
  TTF_SetFontDirection(font.get(), TTF_DIRECTION_LTR);
  return font;
}

// Asked of the regular weight at the probe size, so one cached font per face answers for every
// weight and size. A face that cannot be opened provides nothing.
bool FontSet::Provides(FontFace face, char32_t codePoint) {
  TTF_Font* font = Get(face, FontWeight::Regular, kProbeSize);
  return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

int FontSet::PixelSize(float size) {
  // NaN would pass through the clamp, and lround has no defined result for it. Infinity also gives
  // 1, not kMaxSize; finite sizes round, so 12.5 becomes 13.
  if (!std::isfinite(size)) return 1;
  return static_cast<int>(std::lround(std::clamp(size, 1.0f, static_cast<float>(kMaxSize))));
}

bool FontSet::IsArabicLetter(char32_t c) {
  // Whole Unicode blocks, presentation forms included, so already shaped letters and Persian
  // digits count as well as plain letters.
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

FontFace FontSet::FaceFor(char32_t c, FontFace neighbour) {
  if (IsArabicLetter(c)) return FontFace::Arabic;
  const bool arabicHas = Provides(FontFace::Arabic, c);
  const bool latinHas = Provides(FontFace::Latin, c);
  // A character neither face has goes to the Arabic face, whatever the neighbour.
  if (!arabicHas) return latinHas ? FontFace::Latin : FontFace::Arabic;
  if (!latinHas) return FontFace::Arabic;
  return neighbour;
}

// Works in two passes: the first finds the starting face, the second cuts the runs. If only the
// Latin face has H, "12 H" is a single Latin run; without the first pass "12 " would start as an
// Arabic one.
std::vector<TextRun> FontSet::Runs(const std::vector<TextSpan>& line) {
  // The first character only one face has decides the face of what comes before it.
  FontFace face = FontFace::Arabic;
  bool decided = false;
  for (const TextSpan& span : line) {
    for (const char32_t c : span.text) {
      if (IsArabicLetter(c) || !Provides(FontFace::Arabic, c) || !Provides(FontFace::Latin, c)) {
        face = FaceFor(c, face);
        decided = true;
        break;
      }
    }
    if (decided) break;
  }
  std::vector<TextRun> runs;
  for (const TextSpan& span : line) {
    for (const char32_t c : span.text) {
      // The face carries over from character to character, across spans too, so shared spaces and
      // digits join the text before them.
      face = FaceFor(c, face);
      if (runs.empty() || runs.back().face != face || !(runs.back().style == span.style)) {
        runs.push_back({face, span.style, U""});
      }
      runs.back().text += c;
    }
  }
  return runs;
}

float FontSet::Advance(char32_t c, FontWeight weight, float size) {
  // No surrounding text is known here, so a character both faces have is measured in the Arabic
  // face.
  TTF_Font* font = Get(FaceFor(c, FontFace::Arabic), weight, PixelSize(size));
  if (font == nullptr) return 0.0f;
  // Layout asks for the same letters every frame; loading a glyph runs the font's hinting.
  const auto [it, added] = advances_.try_emplace({font, c}, 0.0f);
  if (added) {
    int advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
      it->second = static_cast<float>(advance);
    }
  }
  return it->second;
}

// Takes the larger skip of the two faces, so lines mixing them have room. A face that does not
// open is left out, and with neither the result is 0.
float FontSet::LineSkip(FontWeight weight, float size) {
  float skip = 0.0f;
  for (const FontFace face : {FontFace::Arabic, FontFace::Latin}) {
    if (TTF_Font* font = Get(face, weight, PixelSize(size))) {
      skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(font)));
    }
  }
  return skip;
}

}  // namespace sdl
