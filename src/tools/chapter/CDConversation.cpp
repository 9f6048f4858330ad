/*
 * Builds the spoken lines of an action as strings of five parts separated by '|'. Load shows the
 * action's convList in _textList, and the add and delete buttons then change both together at the
 * end, so the two stay in step. Choosing a role only sets up the side and portrait widgets;
 * nothing reaches the action until BtnAddClicked stores what Entry makes of the fields.
 */
#include "tools/chapter/CDConversation.h"

#include "engine/system/Debug.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDConfigManager.h"

namespace game {

namespace {

// The portrait column of each character's position in the role table.
const char* PortraitColumn(int option) {
  switch (option) {
    case 0: return "Brena";
    case 1: return "John";
    case 2: return "Arthur";
    case 4: return "Dezu";
    default: return nullptr;
  }
}

}  // namespace

void CDConversation::Load(CDAction& action) {
  _textList.Clear();
  for (const std::string& entry : action.convConfig.convList) _textList.Add(entry);
  CDConfigManager::FillList(selectRole.get(), CDConfigManager::Options(&CDConfigManager::roleTypeConfig, "RoleType"));
  // FillList doesn't call OnRoleChange, so the portraits for the first role, option 0, are filled
  // here by hand.
  CDConfigManager::FillList(selectExpression.get(), CDConfigManager::Options(&CDConfigManager::roleImageConfig, "Brena"));
}

// Text key "T1", name key "N1", speaker Brena and portrait "Happy" with the left toggle on give
// "T1|N1|Brena|Happy|Left". A missing field or choice leaves its part empty but keeps the
// separators, so the later parts hold their positions.
std::string CDConversation::Entry() const {
  std::string speaker = CDConfigManager::Caption(selectRole.get());
  // The story player knows the cat by her name.
  if (speaker == "Cat") speaker = kCatSpeaker;
  const engine::Toggle* left = leftToggle.get();
  const std::string side = left != nullptr && left->isOn() ? "Left" : "right";
  const engine::InputField* text = textIDInput.get();
  const engine::InputField* name = nameIDInput.get();
  return (text != nullptr ? text->text() : std::string()) + "|" + (name != nullptr ? name->text() : std::string()) +
         "|" + speaker + "|" + CDConfigManager::Caption(selectExpression.get()) + "|" + side;
}

void CDConversation::BtnAddClicked() {
  CDAction* action = CDActionManager::Edited();
  const engine::InputField* text = textIDInput.get();
  const engine::InputField* name = nameIDInput.get();
  // Both keys must be filled in before a line is added. The entry is built once, so the visible
  // list and the action get the same string.
  if (action != nullptr && text != nullptr && name != nullptr && !text->text().empty() && !name->text().empty()) {
    const std::string entry = Entry();
    _textList.Add(entry);
    action->convConfig.convList.push_back(entry);
  }
  CDActionManager::Changed();
}

void CDConversation::BtnDelClicked() {
  CDAction* action = CDActionManager::Edited();
  // Nothing to take away from an empty list.
  if (action == nullptr || _textList.empty()) return;
  _textList.RemoveLast();
  if (!action->convConfig.convList.empty()) action->convConfig.convList.pop_back();
  CDActionManager::Changed();
}

void CDConversation::OnRoleChange(int option) {
  engine::Debug::Log("New Value : " + std::to_string(option));
  if (engine::Toggle* right = rightToggle.get()) right->SetIsOn(true);
  if (engine::Toggle* left = leftToggle.get()) left->SetIsOn(false);
  const char* column = PortraitColumn(option);
  CDConfigManager::FillList(selectExpression.get(),
                            column != nullptr ? CDConfigManager::Options(&CDConfigManager::roleImageConfig, column)
                                              : std::vector<std::string>{});
  // Role 0 speaks from the left and overrides the right side set above for every role.
  if (option == 0) {
    if (engine::Toggle* left = leftToggle.get()) left->SetIsOn(true);
    if (engine::Toggle* right = rightToggle.get()) right->SetIsOn(false);
  }
}

}  // namespace game
