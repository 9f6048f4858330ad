// A bounded log of JSON lines in the data folder, shared by the local analytics and
// attribution clients: one object a line, appended under a lock, so any thread may write. Once a
// line would take the file past its size it becomes FILE.1 (replacing the older one) and a fresh
// file starts, so the newest lines are kept and the two files stay below twice the size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace analytics {

class JsonLineLog {
 public:
  static constexpr const char* kRotatedSuffix = ".1";
  // Largest file, in bytes, before it is rotated.
  static constexpr std::uintmax_t kMaxBytes = 1u << 20;

  explicit JsonLineLog(std::string fileName, std::uintmax_t maxBytes = kMaxBytes)
      : fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

  // Appends the line to the file in the current data folder. A failed write is logged once
  // per run of failures, not once per line; the caller goes on either way.
  void Append(const nlohmann::json& line);

  // The file in the current data folder, and the older one it was rotated into.
  std::filesystem::path File() const;
  std::filesystem::path RotatedFile() const;

 private:
  // Under the lock: makes room for `lineBytes` more.
  void RotateIfFull(std::uintmax_t lineBytes);

  const std::string fileName_;
  const std::uintmax_t maxBytes_;
  std::mutex mutex_;
  bool writeFailureLogged_ = false;
};

}  // namespace analytics
