// One character's card.
#include "roles/RoleDetailSonPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "castle/interface/TaskAndRoleDlg.h"
#include "chapter/ChapterFormat.h"
#include "core/text/LanguageConfig.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "roles/RolePanelText.h"
#include "roles/RoleSonPanel.h"

namespace game {

namespace {

// Fills the card from its own copy of a role row, then fits it to the length of the description.
// Enter stores the row and calls ShowDetail, which calls SetTextHeight last because the height is
// measured from the text just written. RectOf and SetHeight accept null, so a missing background
// is skipped.
engine::RectTransform* RectOf(engine::Component* part) {
  return part != nullptr ? dynamic_cast<engine::RectTransform*>(&part->transform()) : nullptr;
}

void SetHeight(engine::RectTransform* rect, float height) {
  if (rect != nullptr) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void RoleDetailSonPanel::Enter(const RoleConfigData& roleData) {
  currRoleData = roleData;
  ShowDetail();
}

void RoleDetailSonPanel::ShowDetail() {
  RoleSonPanel::ShowHead(roleImage.get(), currRoleData.Image);
  RolePanelText::ShowName(roleNameText.get(), currRoleData);
  const std::vector<std::string> tags = ChapterFormat::Split(currRoleData.RoleTag, ';');
  // A row with fewer than three tags gives empty keys for the rest instead of reading past the
  // end.
  const auto tag = [&tags](std::size_t i) { return i < tags.size() ? tags[i] : std::string(); };
  // The first tag's key may carry a '.' and more after its name.
  const std::string first = tag(0);
  // "a.b" gives the key "a"; without a '.' find returns npos and substr keeps the whole text.
  RolePanelText::ShowPlain(tagText1.get(), LanguageConfig::GetString(first.substr(0, first.find('.'))));
  RolePanelText::ShowKey(tagText2.get(), tag(1));
  RolePanelText::ShowKey(tagText3.get(), tag(2));
  RolePanelText::ShowKey(detailInfo.get(), currRoleData.RoleExperience);
  SetTextHeight();
}

void RoleDetailSonPanel::SetTextHeight() {
  engine::RectTransform* info = RectOf(detailInfo.get());
  if (info == nullptr) return;
  // A preferred height of 60 gives a background of 110 and an underline at -90; with the default
  // minimum of 23, a preferred 10 gives 73 and -53.
  const float h = std::max(engine::LayoutUtility::GetPreferredHeight(*info), gridMinHeight);
  SetHeight(info, h);
  SetHeight(RectOf(detailBg.get()), h + kBackgroundMargin);
  if (engine::Image* line = detailUnderLineImage.get()) {
    const engine::Vector3 at = line->transform().localPosition();
    line->transform().SetLocalPosition({at.x, -kUnderlineGap - h, at.z});
  }
}

void RoleDetailSonPanel::ReturnBtnClick() {
  if (TaskAndRoleDlg* dialog = TaskAndRoleDlg::Instance()) dialog->ReturnBtnClick();
}

}  // namespace game
