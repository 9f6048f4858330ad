// Label settings to layout settings, and the cached layouts.
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "encoding/Utf8.h"

namespace engine {
namespace {

// Runs `make` unless the cache already holds the result for this text and these settings.
template <class Make>
void Refresh(auto& cache, const std::string& text, const TextGenerationSettings& settings,
             Make make) {
  // A new measurer can change every width while text and settings stay equal, so its generation is
  // part of the key. Caches start at -1 and the count at 0, so the first query always computes,
  // even for an empty label.
  const int generation = TextMeasurer::generation();
  if (cache.measurerGeneration == generation && cache.text == text && cache.settings == settings) {
    return;
  }
  // The key is stored before make runs, because the callers' lambdas read the settings back out of
  // the cache.
  cache.text = text;
  cache.settings = settings;
  cache.measurerGeneration = generation;
  make(encoding::Utf8::Decode(text));
}

}  // namespace

void Text::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
}

Vector2 Text::RectSize() const {
  const RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->rect().size() : Vector2::zero();
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.font = font_;
  s.fontSize = fontSize_;
  s.fontStyle = fontStyle_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_ ? RichTextMode::On : RichTextMode::Off;
  s.textAnchor = alignment_;
  s.generationExtents = extents;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.resizeTextForBestFit = bestFit_ ? BestFit::On : BestFit::Off;
  s.resizeTextMinSize = bestFitMin_;
  s.resizeTextMaxSize = bestFitMax_;
  return s;
}

const TextGenerator& Text::cachedTextGenerator() const {
  // The rectangle's size is part of the settings, so resizing the label also causes a new layout.
  // The returned generator is refilled in place by a later call.
  Refresh(layout_, text(), GetGenerationSettings(RectSize()),
          [&](const std::u32string& t) { layout_.generator.Populate(t, layout_.settings); });
  return layout_.generator;
}

std::vector<std::size_t> Text::LineStarts(std::u32string_view text) const {
  // A separate generator leaves the cached layout of the label's own text untouched.
  TextGenerator generator;
  generator.Populate(text, GetGenerationSettings(RectSize()));
  return generator.LineStarts();
}

float Text::preferredWidth() const {
  // The width is measured unwrapped, so the box has no effect on it; zero extents keep a resize
  // from discarding the cached result.
  Refresh(preferredWidth_, text(), GetGenerationSettings(Vector2::zero()),
          [&](const std::u32string& t) {
            preferredWidth_.preferred =
                TextGenerator::GetPreferredWidth(t, preferredWidth_.settings);
          });
  return preferredWidth_.preferred;
}

float Text::preferredHeight() const {
  // Only the width enters the key, since it decides the wrapping. A change of height alone reuses
  // the cached value.
  Refresh(preferredHeight_, text(), GetGenerationSettings({RectSize().x, 0.0f}),
          [&](const std::u32string& t) {
            preferredHeight_.preferred =
                TextGenerator::GetPreferredHeight(t, preferredHeight_.settings);
          });
  return preferredHeight_.preferred;
}

}  // namespace engine
