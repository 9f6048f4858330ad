// The story's black screen and its timing.
#include "story/BlankScreenDlg.h"

#include <string>

#include "core/log/DebugUtils.h"
#include "core/text/LanguageConfig.h"
#include "core/config/MathTool.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/Waits.h"
#include "story/PlotBlankScreenManager.h"
#include "tween/UiTweens.h"

namespace game {
namespace {

constexpr const char* kTextKey = "BlackScreenText";

// Reads the hold time from a std::string or a const char*; an argument of another type, a plain
// float included, leaves the text empty. Text that does not parse is logged and gives 0 s, so the
// sequence still runs to its end and reports.
float ReadHoldTime(const std::any& obj) {
  std::string text;
  if (const auto* s = std::any_cast<std::string>(&obj)) text = *s;
  if (const auto* c = std::any_cast<const char*>(&obj)) text = *c;
  if (const std::optional<float> value = MathTool::ParseFloat(text)) return *value;
  DebugUtils::LogError(DebugType::Plot, "BlankScreenDlg: no hold time in \"" + text + "\"; 0 s");
  return 0.0f;
}

}  // namespace

void BlankScreenDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::BlankScreenDlg), &Build);
}

engine::GameObject& BlankScreenDlg::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect(DialogTypeName(DialogType::BlankScreenDlg), parent);
  UiShapes::Stretch(root);
  BlankScreenDlg& dialog = root.gameObject().AddComponent<BlankScreenDlg>();
  engine::RectTransform& black = UiShapes::Rect("BlankImage", root);
  UiShapes::Stretch(black);
  engine::Image& image = UiShapes::Fill(black, {0, 0, 0, 0});
  // The image takes taps even at alpha 0, so the interface beneath is blocked for as long as the
  // dialog is active.
  image.SetRaycastTarget(true);
  dialog.blankImage = &image;
  engine::RectTransform& line = UiShapes::Place("ContentText", root, {900.0f, 300.0f}, {0.0f, 0.0f});
  dialog.contentText = &UiShapes::Label(line, 64, {1, 1, 1, 0});
  root.gameObject().SetActive(false);
  return root.gameObject();
}

void BlankScreenDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void BlankScreenDlg::Start() {
  BaseDialog::Start();
  if (engine::Image* image = blankImage.get()) image->SetColor({0, 0, 0, 0});
}

void BlankScreenDlg::Show(const std::any& obj) {
  gameObject().SetActive(true);
  isCanOpen = false;
  isCanClose = true;
  // Without an argument the dialog only becomes active: no fade starts, and a running sequence
  // goes on.
  if (!obj.has_value()) return;
  // A repeated Show restarts the sequence. Two running at once would fight over the same fades and
  // report the step twice.
  StopAllCoroutines();
  StartCoroutine(Sequence(ReadHoldTime(obj)));
}

// The tweens run on their own, so each wait sets when the next phase starts. With a hold of 3 s
// the whole takes 1.1 + 2.0 + 3.0 + 2.5 = 8.6 s.
engine::Routine BlankScreenDlg::Sequence(float holdTime) {
  if (engine::Image* image = blankImage.get()) tween::DOFade(*image, 1.0f, kFadeInTime);
  if (TextLabel* text = contentText.get()) text->SetText("");
  co_await engine::WaitForSeconds{kFadeInTime};

  if (TextLabel* text = contentText.get()) {
    // The label shapes right-to-left text itself.
    text->SetText(LanguageConfig::GetString(kTextKey));
    text->SetColor({1, 1, 1, 0});
    tween::DOFade(*text, 1.0f, kTextFadeTime);
  }
  // The 2 s include the 1 s text fade-in, so the line stands at full strength for about 1 s.
  co_await engine::WaitForSeconds{kTextShowTime};

  if (TextLabel* text = contentText.get()) tween::DOFade(*text, 0.0f, kTextFadeTime);
  // The text fades out within the hold. Below 1 s of hold, the black starts to clear while the
  // text is still fading.
  co_await engine::WaitForSeconds{holdTime};

  if (engine::Image* image = blankImage.get()) tween::DOFade(*image, 0.0f, kFadeOutTime);
  co_await engine::WaitForSeconds{kFadeOutTime};

  if (PlotBlankScreenManager* manager = PlotBlankScreenManager::Instance()) manager->FinishStep();
  Close(true);
}

void BlankScreenDlg::Close(bool isAnim) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::BlankScreenDlg, isAnim, false);
  }
}

void BlankScreenDlg::Exit() {
  if (engine::Image* image = blankImage.get()) tween::DOFade(*image, 0.0f, kExitFadeTime);
  // Stopping the sequence keeps it from reaching FinishStep, so an aborted screen reports nothing.
  StopAllCoroutines();
  gameObject().SetActive(false);
}

}  // namespace game
