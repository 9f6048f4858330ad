// The legacy social component's crash-report upload.
#include "legacy/FacebookUtilities.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <future>
#include <string_view>

#include "core/log/DebugUtils.h"
#include "core/log/FormUpload.h"
#include "core/app/GlobalVariables.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "net/HttpResponse.h"

namespace game {
namespace {

// Long enough for a slow phone network; a hung upload must not hold the worker for ever.
constexpr net::Timeout kUploadTimeout = std::chrono::seconds(30);

bool IsWebAddress(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// The app version with its dots removed, read as an integer ("1.072" -> "1072").
std::string VersionField() {
  const std::string version = engine::Application::version();
  std::string digits;
  for (char c : version) {
    if (c != '.') digits += c;
  }
  int64_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (digits.empty() || error != std::errc() || stop != end) {
    DebugUtils::LogError(DebugType::NetWork, "Crash report: the app version \"" + version +
                                                 "\" is not a number; sent as 0");
    return "0";
  }
  return std::to_string(number);
}

}  // namespace

FacebookUtilities::FacebookUtilities() = default;

void FacebookUtilities::LoginWithFacebook() {
  // The player leaves for the login page; coming back is not a return from the desktop.
  GlobalVariables::ResumeFromDesktop = false;
  DebugUtils::Log(DebugType::SDK, "LoginWithFacebook");
}

FacebookUtilities::~FacebookUtilities() = default;

void FacebookUtilities::Awake() { instance_ = this; }

void FacebookUtilities::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void FacebookUtilities::SendBugInfo(const std::string& info) {
  if (upload_.isRunning()) StopCoroutine(upload_);
  const std::string url = engine::Settings::Get(kCrashReportUrlSetting).value_or("");
  if (url.empty()) {
    DebugUtils::LogError(DebugType::NetWork, "Crash report not sent: no endpoint is set");
    return;
  }
  if (!IsWebAddress(url)) {
    DebugUtils::LogError(DebugType::NetWork, "Crash report not sent: the endpoint is not an http or https address");
    return;
  }
  net::FormFields fields = {{"data", info}, {"platform", "Android"}, {"version", VersionField()}};
  upload_ = StartCoroutine(Upload(url, std::move(fields)));
}

engine::Routine FacebookUtilities::Upload(std::string url, net::FormFields fields) {
  const net::HttpResponse result = co_await FormUpload::Post(std::move(url), fields, kUploadTimeout);
  if (result.Ok()) {
    DebugUtils::Log(DebugType::NetWork, result.body);
  } else {
    engine::Debug::LogError(result.error + "   commit bug");
  }
}

}  // namespace game
