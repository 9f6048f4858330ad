// A text label that shows the text of its key in the current language, with that language's
// font, and refreshes itself when the language changes.
#pragma once

#include <memory>
#include <string>

#include "core/text/ITextLabel.h"
#include "engine/objects/Component.h"

namespace game {

// Sits on the label's object and drives the label through `SetLabel`'s adapter; the toolkit
// draws `text()`, so the shaping follows the label's current size.
class LocalizationText : public engine::Component {
 public:
  std::string KeyString;
  // Fonts set on the label itself; an empty one is filled from LanguageConfig::FontCollect.
  std::string EnglishFont;
  std::string ChineseFont;
  std::string KoreanFont;
  std::string JapaneseFont;
  std::string RussianFont;
  std::string FarsiFont;
  // The label follows its key and the language.
  bool IsOpenLocalize = true;
  // In Persian: the fixed size 32 instead of best fit.
  bool IsForceStaticFontSize = false;

  static constexpr int PersianStaticFontSize = 32;

  ~LocalizationText() override;

  void SetLabel(std::unique_ptr<ITextLabel> label);
  ITextLabel* label() const { return label_.get(); }

  // What the label shows: its own text when not localised or without a key; the key when the
  // current language lacks it; otherwise the key's text (stored as the label's own text) shaped
  // for display.
  std::string text();
  void SetText(const std::string& value);
  void SetKeyString(const std::string& value);

  // Font, then the key's text, when the label is localised.
  void OnLocalize();
  void ChangeFont();

  float defaultLineSpace() const { return _defaultLineSpace; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  std::unique_ptr<ITextLabel> label_;
  // The label's designed spacing, taken on its first frame; 1 until then.
  float _defaultLineSpace = 1.0f;
  int subscription_ = 0;
};

}  // namespace game
