// A text label that follows its key and the current language.
#include "core/text/LocalizationText.h"

#include <utility>

#include "core/text/LanguageConfig.h"
#include "core/text/TextUtility.h"
#include "engine/objects/Handle.h"

namespace game {

namespace {

using engine::SystemLanguage;

// The label's own font of a language, filled from the shared fonts when empty.
const std::string& FontOrShared(std::string& own, SystemLanguage language) {
  // `own` is the label's member, so the first shared font found is kept there and later changes to
  // FontCollect no longer reach this label for that language.
  if (own.empty()) {
    own = LanguageConfig::FontCollect[language];
  }
  return own;
}

}  // namespace

// OnDestroy may have unsubscribed already; Unsubscribe then finds 0 and does nothing.
LocalizationText::~LocalizationText() { Unsubscribe(); }

void LocalizationText::SetLabel(std::unique_ptr<ITextLabel> label) { label_ = std::move(label); }

std::string LocalizationText::text() {
  if (!label_) {
    return "";
  }
  if (!IsOpenLocalize || KeyString.empty()) {
    return label_->text();
  }
  // The bare key is returned without being stored, so the label's own text stays what it was.
  if (!LanguageConfig::IsContainKey(KeyString)) {
    return KeyString;
  }
  const std::string value = LanguageConfig::GetString(KeyString);
  // The label stores the unshaped text. Comparing first means repeated calls write only when the
  // key's text has changed.
  if (label_->text() != value) {
    label_->SetText(value);
  }
  // Only the returned copy is shaped. Storing it would make the comparison above fail next time
  // and the text be written again.
  return TextUtility::GetTranslatedText(*label_, value);
}

void LocalizationText::SetText(const std::string& value) {
  if (label_) {
    label_->SetText(value);
  }
}

void LocalizationText::SetKeyString(const std::string& value) {
  KeyString = value;
  OnLocalize();
}

void LocalizationText::OnLocalize() {
  if (!IsOpenLocalize || !label_) {
    return;
  }
  // The font comes before the text here, and is applied even when the key is empty.
  ChangeFont();
  SetText(LanguageConfig::GetString(KeyString));
}

void LocalizationText::ChangeFont() {
  if (!label_) {
    return;
  }
  // Undoes what the Persian case sets, so a label that leaves Persian gets its designed spacing
  // back and no longer uses best fit.
  label_->SetResizeTextForBestFit(false);
  label_->SetLineSpacing(_defaultLineSpace);
  std::string font;
  switch (LanguageConfig::GetCurrentLanguage()) {
    case SystemLanguage::Chinese:
      font = FontOrShared(ChineseFont, SystemLanguage::Chinese);
      break;
    case SystemLanguage::Korean:
      // Korean, like Persian below, takes the shared font on every call, so a font set on the
      // label for it is overwritten.
      KoreanFont = LanguageConfig::FontCollect[SystemLanguage::Korean];
      font = KoreanFont;
      break;
    case SystemLanguage::Japanese:
      font = FontOrShared(JapaneseFont, SystemLanguage::Japanese);
      break;
    case SystemLanguage::Russian:
      font = FontOrShared(RussianFont, SystemLanguage::Russian);
      break;
    // Persian runs under the value Unknown. It uses line spacing 1 in place of the label's own.
    case SystemLanguage::Unknown:
      FarsiFont = LanguageConfig::FontCollect[SystemLanguage::Unknown];
      font = FarsiFont;
      if (IsForceStaticFontSize) {
        label_->SetFontSize(PersianStaticFontSize);
        label_->SetResizeTextForBestFit(false);
      } else {
        label_->SetResizeTextForBestFit(true);
      }
      label_->SetLineSpacing(1.0f);
      break;
    // Every language without a case of its own uses the English font.
    default:
      font = FontOrShared(EnglishFont, SystemLanguage::English);
      break;
  }
  label_->SetFont(font);
}

void LocalizationText::Awake() {
  // 0 means not subscribed, so a second Awake adds nothing. IsOpenLocalize is read at this moment:
  // turning it on later does not subscribe the label.
  if (IsOpenLocalize && subscription_ == 0) {
    // The callback holds a handle rather than `this` and checks it before each use.
    engine::Handle<LocalizationText> self(this);
    subscription_ = LanguageConfig::OnLocalize.Add([self] {
      if (LocalizationText* label = self.get()) {
        label->OnLocalize();
      }
    });
  }
}

void LocalizationText::Start() {
  if (label_) {
    // Must be read before ChangeFont, which overwrites the label's spacing with _defaultLineSpace;
    // the other way round the designed value would be lost and 1 kept.
    _defaultLineSpace = label_->lineSpacing();
  }
  ChangeFont();
}

void LocalizationText::OnDestroy() { Unsubscribe(); }

void LocalizationText::Unsubscribe() {
  if (subscription_ != 0) {
    LanguageConfig::OnLocalize.Remove(subscription_);
    subscription_ = 0;
  }
}

}  // namespace game
