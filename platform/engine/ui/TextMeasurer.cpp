// The installed measurer (kept across engine resets: it belongs to the process, not a scene).
#include "engine/ui/TextMeasurer.h"

#include <utility>

#include "engine/ui/FixedWidthTextMeasurer.h"

namespace engine {
namespace {

struct Installed {
  FixedWidthTextMeasurer builtIn;
  std::unique_ptr<ITextMeasurer> current;
  int generation = 0;
};

Installed& State() {
  static Installed state;
  return state;
}

}  // namespace

const ITextMeasurer& TextMeasurer::Get() {
  const Installed& s = State();
  return s.current != nullptr ? *s.current : static_cast<const ITextMeasurer&>(s.builtIn);
}

std::unique_ptr<ITextMeasurer> TextMeasurer::Install(std::unique_ptr<ITextMeasurer> measurer) {
  Installed& s = State();
  ++s.generation;
  return std::exchange(s.current, std::move(measurer));
}

int TextMeasurer::generation() { return State().generation; }

}  // namespace engine
