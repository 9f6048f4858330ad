// The feedback mail and the support pop-up.
#include "dialogs/Function.h"

#include <string>

#include "core/log/DebugUtils.h"
#include "core/record/UserDataManager.h"
#include "dialogs/SupportPopUpFlow.h"
#include "engine/system/Application.h"
#include "engine/render/Screen.h"
#include "engine/system/Settings.h"
#include "engine/system/SystemLanguage.h"

namespace game {

namespace {

// Composes the feedback mail as one "mailto:" URL and hands it to the platform to open, and passes
// support requests on to the pop-up flow. FeedbackMailUrl reads the mailbox from the settings and
// joins it with the subject and the text from MailBody, which gathers facts from the user record,
// the application and the screen. EscapeUrl encodes subject and body, keeping just the characters
// accepted here.
bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

void Function::Awake() { ClaimInstance(); }

void Function::SendMail() { engine::Application::OpenURL(FeedbackMailUrl()); }

void Function::OpenSupport() { SupportPopUpFlow::ShowFrom(this); }

std::string Function::FeedbackMailUrl() {
  const std::string address = engine::Settings::Get(kSupportMailSetting).value_or("");
  // The subject and body are escaped one by one, before joining: an "&" or a line break inside the
  // body would otherwise be read as part of the URL's own structure.
  return "mailto:" + address + "?subject=" + EscapeUrl(MailSubject) + "&body=" + EscapeUrl(MailBody());
}

std::string Function::MailBody() {
  const UserData& record = UserDataManager::Instance().userData();
  std::string body = "My suggestion is: ";
  // Eleven line feeds end the first line and leave ten blank ones for the player's words.
  body.append(11, '\n');
  body += "Please don\u2019t delete the important info below!\nGame Version: " + engine::Application::version();
  body += "\nSystem Info: " + engine::Application::operatingSystem();
  body += "\nDevice Info: " + engine::Application::deviceModel();
  body += "\nTimezone: " + GetCurrentTimeZone();
  body += "\nScreen Resolution: " + std::to_string(engine::Screen::width()) + " x " +
          std::to_string(engine::Screen::height());
  body += "\nUserLevel: " + std::to_string(record.level);
  body += "\nUserStage: " + std::to_string(record.LastFinishTaskStage) + "UserTask:" +
          std::to_string(record.LastFinishTaskID);
  body += "\nSystem Language: " + std::string(engine::SystemLanguageName(engine::Application::systemLanguage()));
  return body;
}

std::string Function::GetCurrentTimeZone() {
  std::string name = engine::Application::timeZoneName();
  DebugUtils::Log(DebugType::Other, name);
  return name;
}

std::string Function::EscapeUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Three characters per byte is the worst case, so the appends below do not reallocate.
  escaped.reserve(text.size() * 3);
  for (const char ch : text) {
    // Plain char may be signed: a UTF-8 byte such as 0xE2 would then be negative, and the shift
    // below would index before the start of kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c)) {
      escaped += ch;
    } else {
      escaped += '%';
      // High half first: a space is 0x20, so it gives "%20".
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return escaped;
}

}  // namespace game
