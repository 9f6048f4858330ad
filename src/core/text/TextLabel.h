// The interface text label of the game: the toolkit's label, drawing its text shaped for the
// current language (Persian line by line), or the text of its key when a LocalizationText sits
// on the same object.
#pragma once

#include <memory>
#include <string>

#include "core/text/ITextLabel.h"
#include "engine/ui/Text.h"

namespace game {

class TextLabel : public engine::Text {
 public:
  // What the toolkit lays out and draws.
  std::string text() const override;
  // The text as stored, before any shaping.
  std::string rawText() const { return engine::Text::text(); }

  // The label as LocalizationText and TextUtility drive it; it refers to the label weakly.
  static std::unique_ptr<ITextLabel> Adapter(TextLabel& label);
  // A plain toolkit label the same way; it draws what it is given, shaped or not.
  static std::unique_ptr<ITextLabel> Adapter(engine::Text& label);
};

}  // namespace game
