// Shaped display text for the toolkit's labels.
#include "core/text/TextLabel.h"

#include "core/text/LocalizationText.h"
#include "core/text/TextUtility.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

namespace {

// Drives any toolkit label by its stored text; a TextLabel's own shaping for display is left out.
class TextLabelAdapter final : public ITextLabel {
 public:
  explicit TextLabelAdapter(engine::Text& label) : label_(&label) {}

  // The qualified call reads the stored text and bypasses TextLabel's override. A virtual call
  // would go round in a circle: TextLabel::text asks LocalizationText::text, which asks this
  // adapter again.
  std::string text() const override { return label_ ? label_->engine::Text::text() : std::string(); }
  void SetText(const std::string& value) override {
    if (label_) label_->SetText(value);
  }
  bool supportRichText() const override { return label_ && label_->supportRichText(); }
  std::vector<std::size_t> LineStarts(std::u32string_view text) const override {
    // Without a label the text counts as one line starting at 0, so BreakIntoLines adds no breaks.
    return label_ ? label_->LineStarts(text) : std::vector<std::size_t>{0};
  }
  std::string font() const override { return label_ ? label_->font() : std::string(); }
  void SetFont(const std::string& font) override {
    if (label_) label_->SetFont(font);
  }
  int fontSize() const override { return label_ ? label_->fontSize() : 0; }
  void SetFontSize(int size) override {
    if (label_) label_->SetFontSize(size);
  }
  bool resizeTextForBestFit() const override { return label_ && label_->resizeTextForBestFit(); }
  void SetResizeTextForBestFit(bool bestFit) override {
    if (label_) label_->SetResizeTextForBestFit(bestFit);
  }
  float lineSpacing() const override { return label_ ? label_->lineSpacing() : 1.0f; }
  void SetLineSpacing(float spacing) override {
    if (label_) label_->SetLineSpacing(spacing);
  }
  void SetMiddleCenterAlignment() override {
    if (label_) label_->SetAlignment(engine::TextAnchor::MiddleCenter);
  }

 private:
  // The adapter does not own the label. Each method tests the handle first: with no label, setters
  // do nothing and getters give a neutral value such as an empty text, size 0 or spacing 1.
  engine::Handle<engine::Text> label_;
};

}  // namespace

// Both overloads build the same adapter, so LocalizationText and TextUtility treat a TextLabel and
// a plain toolkit label alike.
std::unique_ptr<ITextLabel> TextLabel::Adapter(TextLabel& label) {
  return std::make_unique<TextLabelAdapter>(label);
}

std::unique_ptr<ITextLabel> TextLabel::Adapter(engine::Text& label) {
  return std::make_unique<TextLabelAdapter>(label);
}

std::string TextLabel::text() const {
  // A LocalizationText that has not been given its label yet is passed over, and the stored text
  // is drawn instead.
  if (LocalizationText* localized = GetComponent<LocalizationText>()) {
    if (localized->label() != nullptr) return localized->text();
  }
  // The adapter's constructor wants a non-const label, hence the cast. GetTranslatedText takes the
  // adapter as const, so only its getters and LineStarts are used and the label's settings stay as
  // they are.
  const TextLabelAdapter self(const_cast<TextLabel&>(*this));
  return TextUtility::GetTranslatedText(self, rawText());
}

}  // namespace game
