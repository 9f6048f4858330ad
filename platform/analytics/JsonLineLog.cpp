// The bounded JSON-line log of the local analytics clients.
#include "analytics/JsonLineLog.h"

#include <fstream>

#include "engine/system/Application.h"
#include "engine/system/Debug.h"

namespace analytics {

std::filesystem::path JsonLineLog::File() const {
  return std::filesystem::path(engine::Application::persistentDataPath()) / fileName_;
}

std::filesystem::path JsonLineLog::RotatedFile() const {
  std::filesystem::path rotated = File();
  rotated += kRotatedSuffix;
  return rotated;
}

void JsonLineLog::RotateIfFull(std::uintmax_t lineBytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(File(), ec);
  if (ec || size == 0 || size + lineBytes <= maxBytes_) return;
  // A failed rename leaves the log growing; the append below still reports write failures.
  std::filesystem::rename(File(), RotatedFile(), ec);
}

void JsonLineLog::Append(const nlohmann::json& line) {
  // Names and attributes come from anywhere; bad UTF-8 is replaced rather than thrown on.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    RotateIfFull(text.size() + 1);
    std::ofstream file(File(), std::ios::app | std::ios::binary);
    file << text << '\n';
    file.flush();
    failed = !file;
    if (!failed) {
      writeFailureLogged_ = false;
    } else if (writeFailureLogged_) {
      failed = false;
    } else {
      writeFailureLogged_ = true;
    }
  }
  if (failed) engine::Debug::LogError("Analytics: cannot append to " + File().string());
}

}  // namespace analytics
