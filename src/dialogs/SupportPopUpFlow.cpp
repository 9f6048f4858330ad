// Building the support pop-up.
#include "dialogs/SupportPopUpFlow.h"

#include <memory>
#include <string>

#include "core/text/CompositeFormat.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "online/services/NakamaAccountHandler.h"

namespace game {

void SupportPopUpFlow::ShowFrom(const engine::Component* /*host*/) {
  std::string userId;
  // With no account handler the id stays empty, and the pop-up opens all the same.
  if (NakamaAccountHandler* account = NakamaAccountHandler::Instance()) userId = account->cachedUsername;
  // Two strings are kept on purpose: the dash is for reading, while the clipboard gets the real
  // id, even if that is empty.
  const std::string shownId = userId.empty() ? std::string(NoUserId) : userId;

  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = std::string(Title);
  data->content = CompositeFormat::Apply(BodyFormat, {shownId}).value_or(std::string(BodyFormat));
  data->okButtonText = std::string(OkButtonText);
  data->hasCancelButton = false;
  data->okButtonAutoClose = true;
  // The id is captured by value because the press comes long after ShowFrom has returned. Copying
  // comes before the address check, so the player has the id even when no support page is set.
  data->onOkButtonClick = [userId] {
    engine::Application::SetClipboard(userId);
    const std::string url = GeneralConfig::SupportURL();
    if (url.empty()) {
      engine::Debug::LogWarning("SupportPopUpFlow: the support page address is not set");
      return;
    }
    engine::Application::OpenURL(url);
  };
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
  }
}

}  // namespace game
