// Keys and plain texts on the role panels' labels.
#include "roles/RolePanelText.h"

#include "core/record/UserDataManager.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"

namespace game {

// Writes texts to the role panels' labels, through the label's LocalizationText where it has one
// and directly where it has none; in that case ShowKey shows the key itself. A null label is
// ignored, so panels can pass an unset handle's pointer.
void RolePanelText::ShowKey(TextLabel* label, const std::string& key) {
  if (label == nullptr) return;
  if (auto* localized = label->GetComponent<LocalizationText>()) {
    localized->SetKeyString(key);
    return;
  }
  label->SetText(key);
}

void RolePanelText::ShowPlain(TextLabel* label, const std::string& text) {
  if (label == nullptr) return;
  auto* localized = label->GetComponent<LocalizationText>();
  if (localized == nullptr || localized->label() == nullptr) {
    label->SetText(text);
    return;
  }
  // The old key is dropped before the text is set, so the label does not carry both.
  localized->KeyString.clear();
  TextUtility::SetTranslatedText(*localized->label(), text, false);
}

void RolePanelText::ShowName(TextLabel* label, const RoleConfigData& row) {
  if (row.ID == RoleConfigData::kCatRoleID) {
    ShowPlain(label, UserDataManager::Instance().userData().catName);
  } else {
    ShowKey(label, row.RoleName);
  }
}

}  // namespace game
