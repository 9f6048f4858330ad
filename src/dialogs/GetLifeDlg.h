// The lives dialog: the lives held, the time to the next life or to the end of the unlimited
// lives, and with no life left a full refill for coins.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizationText;

class GetLifeDlg : public BaseDialog, public SingletonComponent<GetLifeDlg> {
 public:
  static GetLifeDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);
  // Puts this dialog's template in place of the empty panel of its kind and lets the lives
  // service refresh it (after DialogPrefabs::Register).
  static void RegisterPrefab();

  engine::Handle<LocalizationText> upContent;
  engine::Handle<LocalizationText> downContent;
  engine::Handle<engine::Text> timeContent;
  engine::Handle<engine::Button> askForLifeBtn;
  engine::Handle<engine::Button> buyLifeBtn;
  engine::Handle<engine::Image> lifeImage;
  engine::Handle<engine::GameObject> lifeEffect;
  engine::Handle<engine::Text> HeartNum;
  engine::Handle<engine::GameObject> wuxian;

  void Show(const std::any& obj) override;
  // Texts and buttons for the lives held now.
  void ShowDetail();
  // Too few coins opens the shop; else the refill, its reports, and the heart counted up to
  // full before the dialog closes.
  void BuyLifeBtnClicked();
  // The ask button has no action.
  void AskForLife() {}
  using BaseDialog::Close;
  // Through the dialog manager, with animation and return handling.
  void Close(bool isAnim);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CountHeartUp();
};

}  // namespace game
