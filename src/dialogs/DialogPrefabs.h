// The dialog resources: a template under "Prefabs/Dialogs/" + the member name for every dialog
// kind, the dialog manager's own tree and the option menu's row. A kind whose dialog is not
// written yet gets an empty panel of its kind (its name as the title and a close button).
#pragma once

#include <string_view>

#include "core/types/DialogType.h"
#include "dialogs/DialogLook.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DialogPrefabs {
 public:
  // The manager's tree: a canvas over the screen with the dialog parent, the option menu and
  // its back-screen button, and the dialog mask.
  static constexpr std::string_view kManagerPath = "Prefabs/Common/DialogManagerTemp";
  // One row of the option menu.
  static constexpr std::string_view kOptionItemPath = "Prefabs/UI/OverlayOptionItem";

  // Registers every template above (again, after an engine reset).
  static void Register();

  // An empty panel of its kind, with dialog class D.
  template <class D>
  static engine::GameObject& BuildEmpty(engine::Transform& parent, DialogType type) {
    DialogLook look(parent, type);
    D& dialog = look.AddDialog<D>();
    FinishEmpty(look, dialog);
    return look.root();
  }

 private:
  static void FinishEmpty(DialogLook& look, BaseDialog& dialog);
  static engine::GameObject& BuildManager(engine::Transform& parent);
  static engine::GameObject& BuildOptionItem(engine::Transform& parent);
};

}  // namespace game
